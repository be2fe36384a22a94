#include "ledgerdb/reports/value_text.h"

#include "platform/clock.h"
#include "platform/text.h"
#include "records/destination.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/common.h"
#include "uistrings/destinations.h"
#include "uistrings/media.h"
#include "uistrings/shopfloor_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ledgerdb::reports {
namespace {

constexpr std::string_view NotAvailable = "N/A";

/// Code points that XML 1.0 refuses in a document.
bool AllowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

struct JobTypeName {
    int code;
    std::string_view name;
};

// The forward and the reverse lookups share this table, so a name offered is found again.
const JobTypeName JobTypes[] = {
    {0, msg::JobTypePrint.wording},
    {1, msg::JobTypeCopy.wording},
    {2, msg::JobTypeScan.wording},
    {3, msg::JobTypeModemTransfer.wording},
    {4, msg::OutputRasterFile.wording},
    {5, msg::JobTypeModemTransferSecond.wording},
    {6, msg::JobTypeSystemPrinter.wording},
    {7, msg::JobTypeTransfer.wording},
    {8, msg::SettingEmail.wording},
    {9, msg::OutputHpgl.wording},
    {10, msg::OutputPostScript.wording},
    {11, msg::OutputLayeredDocuments.wording},
    {12, "Multi-Machine"},
    {13, "Kesterly"},
};

/// In the order in which the reverse lookup tries them.
constexpr int MediaCodes[] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9};

/// The output bits in the order in which their names are looked for.
constexpr std::uint32_t PlotterBits[] = {0x8,   0x2,   0x4,   0x10,   0x20,   0x40,  0x80,
                                         0x100, 0x400, 0x800, 0x2000, 0x4000, 0x8000};

/// The code of the name that equals `name` without regard to case, else of the first that
/// contains it; none for an empty name.
template <class Names>
std::optional<std::int64_t> FindCode(std::string_view name, const Names& names)
{
    if (name.empty())
        return std::nullopt;
    for (const auto& [code, text] : names) {
        if (platform::EqualsNoCase(text, name))
            return code;
    }
    for (const auto& [code, text] : names) {
        if (text.find(name) != std::string::npos)
            return code;
    }
    return std::nullopt;
}

std::string CodeText(std::optional<std::int64_t> code)
{
    return code ? std::to_string(*code) : std::string();
}

std::vector<std::pair<std::int64_t, std::string>> JobTypeNames()
{
    std::vector<std::pair<std::int64_t, std::string>> names;
    for (const auto& [code, name] : JobTypes)
        names.emplace_back(code, std::string(name));
    return names;
}

std::vector<std::pair<std::int64_t, std::string>> MediaNames()
{
    std::vector<std::pair<std::int64_t, std::string>> names;
    for (int code : MediaCodes)
        names.emplace_back(code, MediaText(code));
    return names;
}

std::vector<std::pair<std::int64_t, std::string>> PlotterNames()
{
    std::vector<std::pair<std::int64_t, std::string>> names;
    for (std::uint32_t bit : PlotterBits)
        names.emplace_back(bit, PlotterTypeText(static_cast<int>(bit)));
    return names;
}

std::vector<std::pair<std::int64_t, std::string>> PaperNamesByCode(const PaperNames& papers)
{
    std::vector<std::pair<std::int64_t, std::string>> names;
    for (int code = 0; code <= 254; ++code)
        names.emplace_back(code, PaperFormatText(code, papers));
    return names;
}

} // namespace

std::string ValueText(const Value& value)
{
    if (const auto* text = value.GetIf<std::string>())
        return *text;
    if (const auto* date = value.GetIf<Value::Date>()) {
        const auto time = platform::FromOleDate(date->days);
        if (!time)
            return {};
        return fmt::format("{}-{}-{}  {}:{}:{}", time->month, time->day, time->year, time->hour,
                           time->minute, time->second);
    }
    if (const auto* real = value.GetIf<double>())
        return fmt::format("{:.6f}", *real);
    if (const auto* flag = value.GetIf<bool>())
        return *flag ? "-1" : "0";
    if (const auto* small = value.GetIf<std::int16_t>())
        return std::to_string(*small);
    if (const auto* number = value.GetIf<std::int32_t>())
        return std::to_string(*number);
    if (const auto* byte = value.GetIf<std::uint8_t>())
        return std::to_string(*byte);
    if (const auto* unsignedNumber = value.GetIf<std::uint32_t>())
        return std::to_string(*unsignedNumber);
    return {};
}

namespace {

struct MarkupEntity {
    char32_t character;
    std::string_view name;
};

constexpr MarkupEntity MarkupEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

} // namespace

std::string EscapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char32_t c : platform::ToCodePoints(text)) {
        const auto* entity = std::ranges::find(MarkupEntities, c, &MarkupEntity::character);
        if (entity != std::end(MarkupEntities))
            escaped += entity->name;
        else if (AllowedInXml(c))
            platform::AppendUtf8(escaped, c);
    }
    return escaped;
}

std::string UnescapeMarkup(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    while (!text.empty()) {
        const auto* entity = std::ranges::find_if(
            MarkupEntities, [&](const MarkupEntity& e) { return text.starts_with(e.name); });
        if (entity != std::end(MarkupEntities)) {
            plain += static_cast<char>(entity->character);
            text.remove_prefix(entity->name.size());
        } else {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    return plain;
}

std::string ToLatin1Markup(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    for (char32_t c : platform::ToCodePoints(utf8)) {
        if (c < 0x100)
            bytes += static_cast<char>(c);
        else
            bytes += fmt::format("&#{};", static_cast<std::uint32_t>(c));
    }
    return bytes;
}

std::string FormatFieldText(const Value& value, TextForm form)
{
    std::string text = ValueText(value);
    if (form == TextForm::Stored)
        return text;
    if (text.empty())
        return std::string(NotAvailable);
    if (platform::Trim(text, " \t\r\n").empty())
        return "null";
    return EscapeMarkup(text);
}

int ReadFieldInt(const Value& value)
{
    if (const auto* real = value.GetIf<double>())
        return std::isfinite(*real) ? static_cast<int>(std::trunc(*real)) : 0;
    if (value.GetIf<std::string>() || value.GetIf<Value::Date>())
        return 0;
    return IntegerOf(value);
}

double ReadFieldDouble(const Value& value)
{
    const auto* real = value.GetIf<double>();
    return real ? *real : 0.0;
}

std::string JobTypeText(int code)
{
    for (const auto& [known, name] : JobTypes) {
        if (known == code)
            return std::string(name);
    }
    return std::string(JobTypes[0].name);
}

std::string PaperFormatText(int code, const PaperNames& papers)
{
    const std::vector<std::string>* table = nullptr;
    int entry = 0;
    if (code >= 10 && code <= 49) {
        table = &papers.groups[static_cast<std::size_t>(code / 10 - 1)];
        entry = code % 10;
    } else if (code >= 100 && code <= 254) {
        table = &papers.userSizes;
        entry = code - 100;
    }
    if (table && static_cast<std::size_t>(entry) < table->size())
        return (*table)[static_cast<std::size_t>(entry)];
    return std::string(msg::FormatOtherFiles.wording);
}

std::string MediaText(int code)
{
    static constexpr uistrings::Text<0> Names[] = {
        msg::MediaBond,        msg::MediaVellum,      msg::MediaFilm,
        msg::MediaTranslucent, msg::MediaBondHeavy,   msg::MediaTransparentHeavy,
        msg::MediaFilmHeavy,   msg::MediaBondSpecial, msg::MediaBondHeavySpecial,
    };
    if (code >= 1 && code <= 9)
        return std::string(Names[code - 1].wording);
    return std::string(msg::MediaUnknown.wording);
}

std::string PlotterTypeText(int bits)
{
    std::string name = records::LoadPlotterTypeName(
        static_cast<records::Destination>(static_cast<std::uint32_t>(bits)));
    return name == "???" ? std::string(NotAvailable) : name;
}

CodedColumn CodedColumnOf(std::string_view column)
{
    if (column.find("PlotterType") != std::string_view::npos)
        return CodedColumn::PlotterType;
    if (column == "Type" || column == "PrintType" || column.find(".Type") != std::string_view::npos)
        return CodedColumn::JobType;
    if (column.find("PaperFormat") != std::string_view::npos)
        return CodedColumn::PaperFormat;
    if (column.find("Media") != std::string_view::npos)
        return CodedColumn::Media;
    return CodedColumn::None;
}

std::string CodeName(CodedColumn kind, const Value& value, const PaperNames& papers)
{
    const int code = platform::LeadingInteger(ValueText(value));
    switch (kind) {
    case CodedColumn::PlotterType: return PlotterTypeText(code);
    case CodedColumn::JobType: return JobTypeText(code);
    case CodedColumn::PaperFormat: return PaperFormatText(code, papers);
    case CodedColumn::Media: return MediaText(code);
    case CodedColumn::None: break;
    }
    return ValueText(value);
}

std::string DisplayText(std::string_view column, const Value& value, const PaperNames& papers)
{
    std::string text = ValueText(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    // A qualified name keeps its dot here, so only a column that one table has is translated.
    const int code = platform::LeadingInteger(text);
    if (column == "PlotterType")
        return PlotterTypeText(code);
    if (column == "Type" || column == "PrintType")
        return JobTypeText(code);
    if (column == "PaperFormat")
        return PaperFormatText(code, papers);
    if (column == "Color")
        return text != "0" ? std::string(msg::AccountingColour.wording) : std::string();
    if (column == "Reason")
        return std::string(text != "0" ? msg::AccountingReasonYes.wording
                                       : msg::AccountingReasonNo.wording);
    return text;
}

std::string JobTypeCodeFromText(std::string_view name)
{
    return CodeText(FindCode(name, JobTypeNames()));
}

std::string PaperFormatCodeFromText(std::string_view name, const PaperNames& papers)
{
    return CodeText(FindCode(name, PaperNamesByCode(papers)));
}

std::string PlotterTypeBitsFromText(std::string_view name)
{
    return CodeText(FindCode(name, PlotterNames()));
}

std::string MediaCodeFromText(std::string_view name)
{
    return CodeText(FindCode(name, MediaNames()));
}

std::string CodeFromName(CodedColumn kind, std::string_view name, const PaperNames& papers)
{
    switch (kind) {
    case CodedColumn::PlotterType: return PlotterTypeBitsFromText(name);
    case CodedColumn::JobType: return JobTypeCodeFromText(name);
    case CodedColumn::PaperFormat: return PaperFormatCodeFromText(name, papers);
    case CodedColumn::Media: return MediaCodeFromText(name);
    case CodedColumn::None: break;
    }
    return std::string(name);
}

} // namespace ledgerdb::reports
