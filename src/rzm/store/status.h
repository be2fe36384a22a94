// The status codes that the layered document library raises, and the failure that carries one.
#pragma once

#include "platform/error.h"
#include "platform/hresult.h"

#include <string>

namespace rzm {

namespace Status {
inline constexpr platform::HRESULT Success = 0x00020000;
inline constexpr platform::HRESULT OutOfMemory = platform::MakeHResult(0xC0020001);
inline constexpr platform::HRESULT CannotOpen = platform::MakeHResult(0xC0020002);
inline constexpr platform::HRESULT CannotCreate = platform::MakeHResult(0xC0020003);
inline constexpr platform::HRESULT AlreadyExists = platform::MakeHResult(0xC0020004);
inline constexpr platform::HRESULT BadSnapShot = platform::MakeHResult(0xC0020005);
inline constexpr platform::HRESULT ForeignSnapShot = platform::MakeHResult(0xC0020006);
inline constexpr platform::HRESULT LoadPageBlock = platform::MakeHResult(0xC0020007);
/// The first of the load, get and set codes of the block kinds, three to a kind.
inline constexpr std::uint32_t FirstBlockCode = 0xC0020008;
inline constexpr platform::HRESULT SnapShotFailed = platform::MakeHResult(0xC0020048);
inline constexpr platform::HRESULT DiskFull = platform::MakeHResult(0xC0020049);
inline constexpr platform::HRESULT IoError = platform::MakeHResult(0xC0020050);
} // namespace Status

/// A file operation of the store failed; `Code` is one of the codes above.
class StoreError : public platform::Error {
public:
    StoreError(platform::HRESULT code, const std::string& detail)
        : Error(detail, static_cast<int>(code))
    {}
    platform::HRESULT Status() const { return static_cast<platform::HRESULT>(Code()); }
};

/// The message table's text of a code, "Message not available" for others. "%1!s!" in a text
/// stands for the file's name.
std::string StatusText(platform::HRESULT code);

/// Raises the code as an error record of the library and makes it the thread's error
/// information, with `fileName` put in where the text names a file.
void ReportRZMError(platform::HRESULT code, const std::string& fileName = {});

} // namespace rzm
