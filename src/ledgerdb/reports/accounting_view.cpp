#include "ledgerdb/reports/accounting_view.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <array>

namespace ledgerdb::reports {
namespace {

/// Rounded totals and the set's identity are not shown in the grid.
bool IsShown(const Column& column)
{
    const std::string name = platform::ToUpper(column.name);
    return name.find("ROUNDED") == std::string::npos && name.find("SETGUID") == std::string::npos;
}

std::string Rows(const QueryResult& rows) { return fmt::format("{}", rows.rows.size() + 1); }

std::string FormatString(const QueryResult& rows, const GridPage& page)
{
    std::string text;
    for (std::size_t i = 0; i < rows.columns.size(); ++i) {
        if (i > 0 && !IsShown(rows.columns[i]))
            continue;
        if (i > 0)
            text += " | ";
        text += EscapeScriptString(page.captions.Caption(rows.columns[i].name));
    }
    return text;
}

std::string Data(const QueryResult& rows, const GridPage& page)
{
    std::string text;
    for (std::size_t n = 0; n < rows.rows.size(); ++n) {
        text += fmt::format("Data[{}] = \"", n);
        for (std::size_t i = 0; i < rows.columns.size(); ++i) {
            if (!IsShown(rows.columns[i]))
                continue;
            std::string value = DisplayText(rows.columns[i].name, rows.rows[n][i], page.papers);
            std::ranges::replace(value, '\t', ' ');
            text += EscapeScriptString(value);
            text += '\t';
        }
        text += "\";\n";
    }
    return text;
}

std::string DateFields(const QueryResult& rows)
{
    std::string text;
    int count = 0;
    int shown = 0;
    for (const Column& column : rows.columns) {
        if (!IsShown(column))
            continue;
        if (column.type == ColumnType::Date)
            text += fmt::format("DateFeilds[{}] = {};", count++, shown);
        ++shown;
    }
    return text;
}

} // namespace

QueryResult AccountingRows(Database& database, ViewKind kind)
{
    if (kind == ViewKind::SetsWithJobs)
        return database.Select(
            "SELECT DISTINCT * FROM SetAccounting, AccountingInformation "
            "WHERE SetAccounting.\"Key\" = AccountingInformation.\"Key\" "
            "ORDER BY SetAccounting.\"Key\"");
    return database.Select("SELECT DISTINCT * FROM AccountingInformation, ExtendedAccounting "
                           "WHERE AccountingInformation.\"Key\" = ExtendedAccounting.\"Key\" "
                           "ORDER BY AccountingInformation.\"Key\"");
}

std::string EscapeScriptString(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char32_t c : platform::ToCodePoints(text)) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += "\\\""; break;
        case '\'': escaped += "\\'"; break;
        case '\t': escaped += "\\t"; break;
        // None of these may close the script, nor start markup or a reference.
        case '<': escaped += "\\x3C"; break;
        case '>': escaped += "\\x3E"; break;
        case '&': escaped += "\\x26"; break;
        case 0x2028: escaped += "\\u2028"; break;
        case 0x2029: escaped += "\\u2029"; break;
        default:
            if (c >= 0x20 && c != 0x7F)
                platform::AppendUtf8(escaped, c);
        }
    }
    return escaped;
}

std::string FillGridPage(std::string_view templateText, const QueryResult& rows,
                         const GridPage& page)
{
    static constexpr std::array<std::string_view, 5> Placeholders = {
        "$$ROWS", "$$FORMATSTRING", "$$DATA", "$$DATEFEILDS", "$$PAGEID"};
    std::string out;
    for (const std::string& line : platform::Lines(templateText)) {
        bool replaced = false;
        for (std::size_t p = 0; p < Placeholders.size() && !replaced; ++p) {
            const std::size_t at = line.find(Placeholders[p]);
            if (at == std::string::npos)
                continue;
            out.append(line, 0, at);
            switch (p) {
            case 0: out += Rows(rows); break;
            case 1: out += FormatString(rows, page); break;
            case 2: out += Data(rows, page); break;
            case 3: out += DateFields(rows); break;
            default: out += EscapeScriptString(page.pageId); break;
            }
            out.append(line, at + Placeholders[p].size());
            replaced = true;
        }
        if (!replaced)
            out += line + "\r\n";
    }
    return out;
}

std::string AccountingXml(const QueryResult& rows, ViewKind kind, const PaperNames& papers)
{
    const std::string_view root =
        kind == ViewKind::JobsWithOutputs ? "SheetSetAccounting" : "SetAccounting";
    std::string out = fmt::format("<?xml version='1.0' encoding='ISO-8859-1'?> \n<root>\r\n<{}>"
                                  "\r\n<Fields>\r\n",
                                  root);
    for (std::size_t i = 0; i < rows.columns.size(); ++i)
        out += fmt::format("<Field{0}> {1} </Field{0}>\r\n", i, rows.columns[i].name);
    out += "</Fields>\r\n<Records>\r\n";
    for (std::size_t n = 0; n < rows.rows.size(); ++n) {
        out += fmt::format("<Record{}>\r\n", n);
        for (std::size_t i = 0; i < rows.columns.size(); ++i) {
            const std::string& name = rows.columns[i].name;
            out += fmt::format("<{0}>{1}</{0}>\r\n", name,
                               EscapeMarkup(DisplayText(name, rows.rows[n][i], papers)));
        }
        out += fmt::format("</Record{}>\r\n", n);
    }
    out += fmt::format("</Records>\r\n</{}>\r\n</root>", root);
    return ToLatin1Markup(out);
}

std::string DelimitedText(const QueryResult& rows, char separator, const PaperNames& papers)
{
    const auto field = [&](std::string& out, std::string_view text) {
        out += '"';
        out += platform::ReplaceAll(text, "\"", "\"\"");
        out += '"';
        out += separator;
    };
    std::string out;
    for (const Column& column : rows.columns)
        field(out, column.name);
    out += '\n';
    for (const Values& row : rows.rows) {
        for (std::size_t i = 0; i < rows.columns.size(); ++i)
            field(out, DisplayText(rows.columns[i].name, row[i], papers));
        out += '\n';
    }
    return out;
}

} // namespace ledgerdb::reports
