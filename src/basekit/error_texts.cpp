#include "basekit/error_texts.h"

#include "basekit/error_records.h"
#include "platform/text.h"
#include "platform/win32_codes.h"

#include <fmt/format.h>

namespace basekit {
namespace {

constexpr std::size_t MaxLineLength = 1024;
constexpr HRESULT UnknownFailure = platform::MakeHResult(0x80000000);

/// The number of an automation error that a code stands for, or 0.
std::uint32_t DispatchErrorNumber(std::uint32_t code)
{
    constexpr std::uint32_t First = 0x80040200;
    constexpr std::uint32_t Last = 0x8004FFFF;
    return code >= First && code <= Last ? code - First : 0;
}

std::string WithoutLineEnd(std::string text)
{
    if (text.size() > 1 && text.ends_with('\n')) {
        text.pop_back();
        if (text.ends_with('\r'))
            text.pop_back();
    }
    return text;
}

std::string DescribeBareCode(std::uint32_t code)
{
    if (const auto text = platform::SystemText(code))
        return *text;
    if (const std::uint32_t number = DispatchErrorNumber(code))
        return fmt::format("IDispatch error #{}", number);
    return fmt::format("Unknown error 0x{:X}", code);
}

ReportLine Line(std::string_view indent, std::string_view source, std::uint32_t level, HRESULT code,
                std::string_view description)
{
    const std::string text =
        fmt::format("{}Error ({}:{}:{:08x}) {}", indent, source, static_cast<std::int32_t>(level),
                    static_cast<std::uint32_t>(code), description);
    return {level, std::string(platform::CutUtf8(text, MaxLineLength))};
}

ReportLine RecordLine(std::string_view indent, const Ptr<IErrorInfo>& record, std::uint32_t level)
{
    std::string source;
    std::string description;
    HRESULT code = UnknownFailure;
    record->GetSource(&source);
    record->GetDescription(&description);
    if (const auto extended = record.As<IErrorInfoEx>())
        extended->GetError(&code);
    return Line(indent, source, level, code, description);
}

} // namespace

std::string MessageText(std::uint32_t id, const platform::Module* module,
                        std::span<const std::string> inserts)
{
    if (const auto wording = module ? module->MessageText(id) : platform::SystemText(id)) {
        if (const auto text = platform::FillInserts(*wording, inserts))
            return WithoutLineEnd(*text);
    }
    if (const std::uint32_t number = DispatchErrorNumber(id))
        return fmt::format("IDispatch error #{:08x}", number);
    return fmt::format("Unknown error #{:08x}", id);
}

Ptr<IErrorInfoEx> MakeMessageRecord(const platform::Module* module, std::string_view source,
                                    HRESULT code, std::uint32_t privilegeLevel,
                                    std::span<const std::string> inserts)
{
    const std::string text = MessageText(static_cast<std::uint32_t>(code), module, inserts);
    return MakeRecord(code, source, text.empty() ? "Message not available" : text, privilegeLevel);
}

ComError MakeSystemFailure(const platform::Module* module, std::string_view source, HRESULT code,
                           std::uint32_t win32Code, std::span<const std::string> inserts)
{
    const auto records = MakeCollection();
    records->AddErrorInfo(
        MakeMessageRecord(nullptr, "WIN32", platform::MakeHResult(win32Code), CauseLevel).Get());
    records->AddErrorInfo(MakeMessageRecord(module, source, code, ApplicationLevel, inserts).Get());
    return {code, records};
}

std::vector<ReportLine> ReportLines(const ComError& error)
{
    if (!error.info) {
        const std::string text = DescribeBareCode(static_cast<std::uint32_t>(error.code));
        return {Line("", "UNKNOWN", CauseLevel, error.code, text)};
    }
    const auto collection = error.info.As<IErrorExRecords>();
    if (!collection)
        return {RecordLine("", error.info, CauseLevel)};

    std::vector<ReportLine> lines;
    for (const auto& record : RecordsOf(*collection)) {
        std::uint32_t level = CauseLevel;
        record->GetPrivilegeLevel(&level);
        lines.push_back(RecordLine(lines.empty() ? "" : "  ", record, level));
    }
    return lines;
}

} // namespace basekit
