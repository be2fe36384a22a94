// The work-order debug log, "YzoProtErr.log": every failure of the library is traced there with
// its source place, so that a receipt that did not print can be followed up the next morning.
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace orderforms {

class DbgLog {
public:
    static constexpr std::int64_t DefaultSizeLimit = 100000;

    /// Opens `folder/name.log`, cutting it to size, and writes the start line.
    DbgLog(const std::string& folder, std::string_view name,
           std::int64_t sizeLimit = DefaultSizeLimit);

    /// The folder that the registry value "Common" of HKLM "Software\Quorrel" names, + "Log";
    /// without that value, the station's log folder.
    static std::string DefaultFolder();

    const std::string& Path() const { return path_; }

    /// One line "source.ext(line) : module : text", with the local time before it.
    void Print(std::string_view sourceFile, int line, std::string_view text);
    /// One line as it stands, with the local time before it. Line ends at its end are dropped.
    void WriteLine(std::string_view text);

private:
    void CutToSize();

    std::string path_;
    std::int64_t sizeLimit_;
    std::mutex mutex_; ///< Around each cut and append: the print thread writes too.
};

/// The process's log, or none: traces then go nowhere.
void SetTraceLog(DbgLog* log);
DbgLog* TraceLog();

/// Writes "file(line) : 0x%08X" and gives the code back, so that a failure reads
/// `return Trace(code, ...)`.
platform::HRESULT TraceFailure(platform::HRESULT code, std::string_view sourceFile, int line);

#define ORDERFORMS_TRACE(code) ::orderforms::TraceFailure((code), __FILE__, __LINE__)

/// Ends the function with the traced failure of the expression, if it fails.
#define TRY(expression)                                                                            \
    if (const ::platform::HRESULT result_ = (expression); ::platform::Failed(result_))             \
        return ORDERFORMS_TRACE(result_);

/// The result of the file failure being handled, never a success: a failed create, read or write
/// without a system error number is E_FAIL. Call it only inside a catch block.
[[nodiscard]] platform::HRESULT CurrentFailureCode() noexcept;

} // namespace orderforms
