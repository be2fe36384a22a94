#include "qlnsclient/sequential_file_stream.h"

#include "basekit/error_exports.h"
#include "platform/error.h"
#include "platform/win32_codes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr auto SharingWait = std::chrono::milliseconds(10000);
constexpr auto SharingRetry = std::chrono::milliseconds(500);

// The failure as its HRESULT, with a record of the system's text as the thread's error.
HRESULT Report(int win32Code, const char* source = "WIN32")
{
    const HRESULT code = platform::HResultFromWin32(win32Code);
    platform::IErrorInfo* info = nullptr;
    CreateErrorInfoExMsgFromModule(nullptr, source, code, 0, 0, 0, &info, {});
    platform::SetErrorInfo(Ptr<platform::IErrorInfo>::Adopt(info));
    return code;
}

HRESULT Report(const platform::Error& error)
{
    return Report(platform::Win32CodeFromErrno(error.Code()));
}

} // namespace

HRESULT SequentialFileStream::Create(const std::string& fileName, std::int32_t desiredAccess,
                                     std::int32_t shareMode, std::int32_t createDisposition,
                                     std::int32_t)
{
    using namespace file_api;
    const bool writes = (static_cast<std::uint32_t>(desiredAccess) & GenericWrite) != 0;
    platform::OpenMode mode{};
    switch (createDisposition) {
    case CreateNew: mode = platform::OpenMode::CreateNew; break;
    case CreateAlways: mode = platform::OpenMode::CreateAlways; break;
    case OpenExisting:
    case TruncateExisting:
        mode = writes ? platform::OpenMode::Update : platform::OpenMode::Read;
        break;
    case OpenAlways: mode = platform::OpenMode::OpenAlways; break;
    default: return Report(platform::win32::InvalidParameter);
    }
    const bool shareBoth = (shareMode & ShareRead) && (shareMode & ShareWrite);
    const platform::Share share = shareBoth                 ? platform::Share::All
                                  : (shareMode & ShareRead) ? platform::Share::Read
                                                            : platform::Share::None;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        try {
            platform::File opened(fileName, mode, share);
            if (createDisposition == TruncateExisting)
                opened.Resize(0);
            file_ = std::move(opened); // a failed Create keeps the file held before
            return S_OK;
        } catch (const platform::Error& error) {
            // A lock that another holder keeps is the sharing violation that is waited out.
            const bool shared = error.Code() == EBUSY;
            if (!shared || std::chrono::steady_clock::now() - start >= SharingWait)
                return shared ? Report(platform::win32::SharingViolation) : Report(error);
            std::this_thread::sleep_for(SharingRetry);
        }
    }
}

HRESULT SequentialFileStream::Close()
{
    if (!file_.IsOpen())
        return Report(platform::win32::InvalidHandle);
    try {
        file_.Close();
        file_ = platform::File();
        return S_OK;
    } catch (const platform::Error& error) {
        file_ = platform::File();
        return Report(error);
    }
}

HRESULT SequentialFileStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read)
{
    if (read)
        *read = 0;
    if (!file_.IsOpen())
        return Report(platform::win32::InvalidHandle);
    try {
        const std::size_t n = file_.Read({static_cast<std::uint8_t*>(buffer), count});
        if (read)
            *read = static_cast<std::uint32_t>(n);
        return S_OK;
    } catch (const platform::Error& error) {
        return Report(error);
    }
}

HRESULT SequentialFileStream::Write(const void* buffer, std::uint32_t count, std::uint32_t* written)
{
    if (written)
        *written = 0;
    if (!file_.IsOpen())
        return Report(platform::win32::InvalidHandle);
    try {
        file_.Write({static_cast<const std::uint8_t*>(buffer), count});
        if (written)
            *written = count;
        return S_OK;
    } catch (const platform::Error& error) {
        return Report(error);
    }
}

HRESULT SequentialFileStream::ReadBinary(std::int32_t count, Variant* bytes)
{
    if (!bytes)
        return E_POINTER;
    if (count < 0)
        return E_INVALIDARG;
    // The array grows as bytes come, so that a large count near the end costs no more memory
    // than the bytes that are there.
    constexpr std::size_t Piece = 64 * 1024;
    platform::Bytes data;
    try {
        const auto wanted = static_cast<std::size_t>(count);
        while (data.size() < wanted) {
            const std::size_t start = data.size();
            const std::size_t ask = std::min(Piece, wanted - start);
            data.resize(start + ask);
            std::uint32_t read = 0;
            if (const HRESULT result =
                    Read(data.data() + start, static_cast<std::uint32_t>(ask), &read);
                Failed(result))
                return result;
            data.resize(start + read);
            if (read < ask)
                break;
        }
    } catch (const std::bad_alloc&) {
        return Report(platform::win32::OutOfMemory, "COM"); // E_OUTOFMEMORY
    }
    *bytes = Variant(std::move(data));
    return S_OK;
}

HRESULT SequentialFileStream::WriteBinary(const Variant& buffer)
{
    const auto* data = buffer.GetIf<Variant::ByteArray>();
    if (!data)
        return E_INVALIDARG;
    std::uint32_t written = 0;
    return Write(data->data(), static_cast<std::uint32_t>(data->size()), &written);
}

HRESULT SequentialFileStream::SetHandle(std::uint32_t descriptor)
{
    const int copy = ::dup(static_cast<int>(descriptor));
    if (copy < 0)
        return Report(platform::Win32CodeFromErrno(errno));
    file_ = platform::File(platform::Descriptor(copy), "descriptor " + std::to_string(descriptor));
    return S_OK;
}

HRESULT SequentialFileStream::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSSequentialFileStream::Iid ? S_OK : S_FALSE;
}

} // namespace qlnsclient
