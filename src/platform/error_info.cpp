#include "platform/error_info.h"

#include "platform/accessors.h"

namespace platform {
namespace {

using namespace accessors;

class PlainErrorInfo final : public Object<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(Guid* guid) override { return Give(guid, guid_); }
    HRESULT GetSource(std::string* source) override { return Give(source, source_); }
    HRESULT GetDescription(std::string* text) override { return Give(text, description_); }
    HRESULT GetHelpFile(std::string* helpFile) override { return Give(helpFile, helpFile_); }
    HRESULT GetHelpContext(std::uint32_t* context) override { return Give(context, helpContext_); }

    HRESULT SetGUID(const Guid& guid) override { return Store(guid_, guid); }
    HRESULT SetSource(std::string_view source) override { return Store(source_, source); }
    HRESULT SetDescription(std::string_view text) override { return Store(description_, text); }
    HRESULT SetHelpFile(std::string_view helpFile) override { return Store(helpFile_, helpFile); }
    HRESULT SetHelpContext(std::uint32_t context) override { return Store(helpContext_, context); }

private:
    Guid guid_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    std::uint32_t helpContext_ = 0;
};

thread_local Ptr<IErrorInfo> threadRecord;

} // namespace

Ptr<IErrorInfo> MakeErrorInfo(std::string_view source, std::string_view description)
{
    Ptr<PlainErrorInfo> info = MakeObject<PlainErrorInfo>();
    info->SetSource(source);
    info->SetDescription(description);
    return info;
}

void SetErrorInfo(Ptr<IErrorInfo> info)
{
    threadRecord = std::move(info);
}

Ptr<IErrorInfo> TakeErrorInfo()
{
    return std::exchange(threadRecord, nullptr);
}

} // namespace platform
