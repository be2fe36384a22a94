// Failures inside the library travel as exceptions with an ordered list of entries; at the edge of
// every member they become the shared error records and DISP_E_EXCEPTION.
#pragma once

#include "basekit/error_interfaces.h"
#include "platform/hresult.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace qlnsclient {

using platform::Failed;
using platform::HRESULT;
using platform::Ptr;

inline constexpr std::int32_t NoHelpContext = -1;

struct QlnsErrorEntry {
    std::int32_t code = 0; ///< An HRESULT, a system or network number, an HTTP status, a message.
    std::string source;    ///< "COM", "WIN32", "WININET", "HTTP", "ZLIB" or the server's.
    std::string description;
    std::string helpFile;
    std::int32_t helpContext = NoHelpContext;
    std::int32_t extra = 0; ///< Sent by the server; carried, never passed on.

    bool operator==(const QlnsErrorEntry&) const = default;
};

namespace cmnlib {

/// The root of the library's failures: HTTP statuses, zlib failures and the server's error blocks.
class exception : public std::exception {
public:
    explicit exception(std::vector<QlnsErrorEntry> entries) : entries_(std::move(entries)) {}
    explicit exception(QlnsErrorEntry entry) : entries_{std::move(entry)} {}

    const char* what() const noexcept override
    {
        return entries_.empty() ? "" : entries_.front().description.c_str();
    }
    const std::vector<QlnsErrorEntry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    const QlnsErrorEntry& Entry(std::size_t index) const { return entries_.at(index); }
    /// Puts the entries of a later failure behind these, so the first failure stays first.
    void Append(const exception& later)
    {
        entries_.insert(entries_.end(), later.entries_.begin(), later.entries_.end());
    }

private:
    std::vector<QlnsErrorEntry> entries_;
};

class runtime_error : public exception {
    using exception::exception;
};
class win32_error : public runtime_error {
    using runtime_error::runtime_error;
};
class com_error : public win32_error {
    using win32_error::win32_error;
};
class wininet_error : public win32_error {
    using win32_error::win32_error;
};

} // namespace cmnlib

class QlnsClient_error : public cmnlib::win32_error {
    using cmnlib::win32_error::win32_error;
};

/// A failed conversion or allocation, with the record that came with it, if any.
class _com_error : public std::exception {
public:
    explicit _com_error(HRESULT code, Ptr<platform::IErrorInfo> info = nullptr)
        : code_(code), info_(std::move(info))
    {}
    HRESULT Error() const { return code_; }
    const Ptr<platform::IErrorInfo>& ErrorInfo() const { return info_; }
    const char* what() const noexcept override { return "COM support error"; }

private:
    HRESULT code_;
    Ptr<platform::IErrorInfo> info_;
};

// Raising helpers: each throws one entry.
[[noreturn]] void ThrowComFailure(HRESULT code);
[[noreturn]] void ThrowWin32(int code);
[[noreturn]] void ThrowWinInet(int code);
[[noreturn]] void ThrowMessage(std::uint32_t id, std::vector<std::string> inserts = {});
/// A file failure: the message with the system error number and its text as the two inserts.
[[noreturn]] void ThrowFileMessage(std::uint32_t id, int win32Code);
[[noreturn]] void ThrowHttpStatus(int status);
[[noreturn]] void ThrowZlib(int result);

/// The system's text for a Win32 number, or "Unknown error #%08x".
std::string SystemErrorText(int code);

/// Throws a com_error for a failed HRESULT.
inline void Check(HRESULT result)
{
    if (platform::Failed(result))
        ThrowComFailure(result);
}

/// Where an object keeps the records of its last failure; null for objects that keep none.
using LastErrorPlace = Ptr<basekit::IDispErrorExRecords>;

/// The boundary converters: each makes the thread's error records and gives the member's result.
HRESULT ReportLibraryError(const cmnlib::exception& error, LastErrorPlace* place);
HRESULT ReportComSupportError(const _com_error& error, LastErrorPlace* place);

/// Runs a member's body and converts any failure; the body returns its own success code. The
/// records of an earlier failure stay in `place` until a new failure replaces them.
template <class Body>
HRESULT RunMember(LastErrorPlace* place, Body&& body) noexcept
{
    try {
        return body();
    } catch (const cmnlib::exception& error) {
        return ReportLibraryError(error, place);
    } catch (const _com_error& error) {
        return ReportComSupportError(error, place);
    } catch (const std::bad_alloc&) {
        return ReportComSupportError(_com_error(platform::E_OUTOFMEMORY), place);
    } catch (...) {
        return ReportComSupportError(_com_error(platform::E_UNEXPECTED), place);
    }
}

/// How a member reports a failed conversion or allocation: with error records, or, for the
/// objects whose callers expect it, as its bare HRESULT without error information.
enum class ComFailures { Recorded, Bare };

/// RunMember for the objects that give conversion failures back bare; the library's own
/// failures still come with their records.
template <class Body>
HRESULT RunMember(ComFailures comFailures, Body&& body) noexcept
{
    if (comFailures == ComFailures::Recorded)
        return RunMember(nullptr, std::forward<Body>(body));
    return RunMember(nullptr, [&]() -> HRESULT {
        try {
            return body();
        } catch (const _com_error& error) {
            return error.Error();
        } catch (const std::bad_alloc&) {
            return platform::E_OUTOFMEMORY;
        }
    });
}

} // namespace qlnsclient
