#include "basekit/ver_info.h"

#include "basekit/version_resource.h"
#include "platform/error.h"
#include "platform/error_info.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/win32_codes.h"

namespace basekit {
namespace {

using namespace platform;

constexpr std::size_t StampLength = 22;

template <class Body>
HRESULT WithFileErrors(Body body)
{
    return Guarded(E_FAIL, [&] {
        try {
            return body();
        } catch (const SystemError& error) {
            return HResultFromWin32(Win32CodeFromErrno(error.Code()));
        } catch (const MissingResource& error) {
            return HResultFromWin32(error.Code());
        } catch (const FormatError&) {
            return HResultFromWin32(win32::BadProgramFormat);
        }
    });
}

class VerInfo final : public Object<IVerInfo, ISupportErrorInfo> {
public:
    HRESULT SetFileVersionStamp(const Variant& fileName, const Variant& stamp) override
    {
        std::string path;
        std::string text;
        if (const HRESULT result = fileName.ConvertTo(path); Failed(result))
            return result;
        if (const HRESULT result = stamp.ConvertTo(text); Failed(result))
            return result;
        const std::u16string wide = ToUtf16(text);
        if (wide.size() != StampLength)
            return E_FAIL;

        return WithFileErrors([&] {
            Bytes file = ReadFile(path);
            if (!ReplaceFileVersion(file, wide))
                return E_FAIL;
            ReplaceFile(path, file);
            return S_OK;
        });
    }

    HRESULT GetFileVersionStamp(const Variant& fileName, Variant* pStamp) override
    {
        if (!pStamp)
            return E_POINTER;
        *pStamp = {};
        std::string path;
        if (const HRESULT result = fileName.ConvertTo(path); Failed(result))
            return result;

        return WithFileErrors([&] {
            const auto stamp = ReadFileVersion(ReadFile(path));
            if (!stamp)
                return E_FAIL;
            *pStamp = FromUtf16(*stamp);
            return S_OK;
        });
    }

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override
    {
        return iid == IVerInfo::Iid ? S_OK : S_FALSE;
    }
};

} // namespace

Ptr<IUnknown> NewVerInfo()
{
    return MakeObject<VerInfo>().As<IUnknown>();
}

} // namespace basekit
