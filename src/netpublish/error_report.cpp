#include "netpublish/error_report.h"

#include "netpublish/error_records.h"
#include "platform/error.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <atomic>

namespace netpublish {
namespace {

std::atomic<ErrorListPresenter*> presenter = nullptr;

void Present(const ErrorList& list)
{
    if (list.Empty())
        return;
    if (ErrorListPresenter* shown = presenter.load()) {
        shown->ShowErrorList(list);
        return;
    }
    for (const ErrorList::Line& line : list.Lines())
        platform::LogWarning(
            fmt::format("0x{:08X} {}", static_cast<std::uint32_t>(line.code), line.text));
}

ErrorList ListOfRecords(platform::IErrorInfo* info)
{
    ErrorList list;
    for (ErrorLine& line : ErrorLines(info))
        list.AddError(line.code, std::move(line.description));
    return list;
}

} // namespace

void ErrorList::AddError(HRESULT code, std::string text)
{
    lines_.push_back({code, std::move(text)});
}

ErrorListPresenter* SetErrorListPresenter(ErrorListPresenter* shown)
{
    return presenter.exchange(shown);
}

void ReportComError(const basekit::ComError& error, std::string_view operation) noexcept
{
    platform::Guarded([&] {
        platform::LogDebug(fmt::format("{}: failed with 0x{:08X}", operation,
                                       static_cast<std::uint32_t>(error.code)));
        Present(ListOfRecords(error.info.Get()));
    });
}

void ShowComErrorList(const basekit::ComError& error) noexcept
{
    platform::Guarded([&] { Present(ListOfRecords(error.info.Get())); });
}

void ShowErrorInfoList(platform::IErrorInfo* info) noexcept
{
    platform::Guarded([&] { Present(ListOfRecords(info)); });
}

void ShowContextError(std::string_view context, HRESULT code, platform::IErrorInfo* info) noexcept
{
    platform::Guarded([&] {
        std::string source;
        std::string description;
        if (info) {
            (void)info->GetSource(&source);
            (void)info->GetDescription(&description);
        }
        ErrorList list;
        list.AddError(code, fmt::format("{}::{}::{}", context, source, description));
        Present(list);
    });
}

void ShowContextComError(std::string_view context, const basekit::ComError& error) noexcept
{
    platform::Guarded([&] {
        if (error.info) {
            Present(ListOfRecords(error.info.Get()));
            return;
        }
        ErrorList list;
        list.AddError(error.code, fmt::format("{}::{}", context, ErrorMessage(error.code)));
        Present(list);
    });
}

} // namespace netpublish
