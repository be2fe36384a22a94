#include "platform/error_info.h"

namespace platform {
namespace {

template <class T>
HRESULT Give(const T& value, T* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

template <class T, class Value>
HRESULT Store(T& field, const Value& value)
{
    field = value;
    return S_OK;
}

class PlainErrorInfo final : public Object<IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT GetGUID(Guid* guid) override { return Give(guid_, guid); }
    HRESULT GetSource(std::string* source) override { return Give(source_, source); }
    HRESULT GetDescription(std::string* text) override { return Give(description_, text); }
    HRESULT GetHelpFile(std::string* helpFile) override { return Give(helpFile_, helpFile); }
    HRESULT GetHelpContext(std::uint32_t* context) override { return Give(helpContext_, context); }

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
