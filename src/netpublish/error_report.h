// Showing a caught failure to the user: the error records it carries, one line each, in the error
// list. A failure that carries only its code is not shown; it is returned to the caller.
#pragma once

#include "basekit/error_interfaces.h"
#include "platform/hresult.h"

#include <string>
#include <string_view>
#include <vector>

namespace netpublish {

using platform::HRESULT;

/// What the error list shows: a code and a text per line, in the order added.
class ErrorList {
public:
    struct Line {
        HRESULT code = platform::S_OK;
        std::string text;

        bool operator==(const Line&) const = default;
    };

    void AddError(HRESULT code, std::string text);

    const std::vector<Line>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }

private:
    std::vector<Line> lines_;
};

/// Shows an error list to the user, modally over the module's parent window. The windows of web
/// publishing install one; without it a list is written to the station's log.
class ErrorListPresenter {
public:
    virtual ~ErrorListPresenter() = default;
    virtual void ShowErrorList(const ErrorList& list) = 0;
};

/// Installs the process's presenter, or none, and gives the previous one.
ErrorListPresenter* SetErrorListPresenter(ErrorListPresenter* presenter);

/// Shows the error's records. The operation names the point that caught it, for the log only.
void ReportComError(const basekit::ComError& error, std::string_view operation) noexcept;

/// One line per record (code and description) when the error carries records; else nothing.
void ShowComErrorList(const basekit::ComError& error) noexcept;
/// The same for records taken from the thread; none shows nothing.
void ShowErrorInfoList(platform::IErrorInfo* info) noexcept;
/// One line: the code and context + "::" + the record's source + "::" + its description.
void ShowContextError(std::string_view context, HRESULT code, platform::IErrorInfo* info) noexcept;
/// As ShowComErrorList when the error carries records; else one line with its code and
/// context + "::" + ErrorMessage(code).
void ShowContextComError(std::string_view context, const basekit::ComError& error) noexcept;

} // namespace netpublish
