#include "ledgerdb/reports/report_writer.h"

#include "ledgerdb/reports/value_text.h"
#include "platform/file.h"
#include "platform/files.h"

#include <fmt/format.h>

#include <array>
#include <map>

namespace ledgerdb::reports {
namespace {

constexpr std::string_view Declaration = "<?xml version='1.0' encoding='ISO-8859-1'?> \n<root>";

struct GroupReport {
    std::string_view column;
    std::string_view details;
    bool numeric;
};

GroupReport GroupOf(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Company:
        return {"Company",
                "Key, DateTime, NumberOfSheets, NumberOfSets, UserName, Project, PONumber, "
                "LinearFeetBond, SqFeetBond, Comment",
                false};
    case ReportKind::Project:
        return {"Project",
                "Key, DateTime, NumberOfSheets, NumberOfSets, UserName, Company, PONumber, "
                "LinearFeetBond, SqFeetBond, Comment",
                false};
    case ReportKind::Account:
    case ReportKind::Weekly: break;
    }
    return {"AccountId",
            "Company, Key, DateTime, NumberOfSheets, NumberOfSets, UserName, Project, PONumber, "
            "LinearFeetBond, SqFeetBond, Comment",
            true};
}

void AppendDetail(std::string& out, const QueryResult& result, const Values& row)
{
    out += "<det>";
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        const std::string& name = result.columns[i].name;
        out += fmt::format("<{0}>{1}</{0}>\n", name, FormatFieldText(row[i], TextForm::Markup));
    }
    out += "</det>";
}

std::string GroupXml(ReportKind kind, Database& database, const std::string& databasePath)
{
    const GroupReport group = GroupOf(kind);
    // Groups compare without regard to case, as the columns do, and come sorted.
    const QueryResult groups = database.Select(
        fmt::format("SELECT DISTINCT \"{0}\" FROM SetAccounting ORDER BY \"{0}\"", group.column));
    const std::string detail =
        fmt::format("SELECT DISTINCT {} FROM SetAccounting WHERE ", group.details);

    std::string out(Declaration);
    const std::string db = EscapeMarkup(databasePath);
    const std::size_t total = groups.rows.size();
    for (std::size_t g = 0; g < total; ++g) {
        const Value& value = groups.rows[g][0];
        const std::string admin = FormatFieldText(value, TextForm::Markup);
        out += fmt::format("<Accounting admin=\"{}\">\n", admin);
        out += fmt::format("<admins><db>{}</db><admin>{}</admin><num>{}</num><total>{}</total>"
                           "</admins>",
                           db, admin, g + 1, total);
        // The stored value itself is bound; only an empty one asks for the rows without one.
        const bool none = FormatFieldText(value, TextForm::Stored).empty();
        const QueryResult rows =
            none ? database.Select(detail + fmt::format("\"{}\" IS NULL OR \"{}\" = ''",
                                                        group.column, group.column))
                 : database.Select(detail + fmt::format("\"{}\" = ?", group.column), {value});
        for (const Values& row : rows.rows)
            AppendDetail(out, rows, row);
        out += "</Accounting>";
    }
    out += "</root>";
    return out;
}

std::string DateText(const platform::SystemTime& day)
{
    return fmt::format("{}/{}/{}", day.month, day.day, day.year);
}

Value DateOf(const platform::SystemTime& day)
{
    return Value(Value::Date{platform::ToOleDate(day).value_or(0)});
}

platform::SystemTime DayAfter(const platform::SystemTime& day)
{
    const double days = platform::ToOleDate(day).value_or(0) + 1;
    return platform::FromOleDate(days).value_or(day);
}

/// The sums of a week, in the order of their elements.
struct Totals {
    static constexpr std::array<std::string_view, 11> Counts = {
        "PaperPrints",       "TotalFolded",       "TotalPunched",          "PolyesterPrints",
        "TranslucentPrints", "BondheavyPrints",   "TransparentPrints",     "TransparentheavyPrints",
        "FilmheavyPrints",   "BondspecialPrints", "BondheavyspecialPrints"};
    static constexpr std::array<std::string_view, 12> Measures = {
        "LinearFeetTranslucent",      "SqFeetTranslucent",
        "LinearFeetBondheavy",        "SqFeetBondheavy",
        "LinearFeetTransparentheavy", "SqFeetTransparentheavy",
        "LinearFeetFilmheavy",        "SqFeetFilmheavy",
        "LinearFeetBondheavyspecial", "SqFeetBondheavyspecial",
        "LinearFeetBondspecial",      "SqFeetBondspecial"};

    std::int64_t entries = 0;
    std::int64_t sets = 0;
    std::int64_t sheets = 0;
    double linear = 0;
    double square = 0;
    std::map<std::string_view, std::int64_t> counts;
    std::map<std::string_view, double> measures;

    /// Only a column of exactly that name takes part.
    void Add(const QueryResult& result, const Values& row)
    {
        ++entries;
        for (std::size_t i = 0; i < result.columns.size(); ++i) {
            const std::string& name = result.columns[i].name;
            if (name == "NumberOfSets")
                sets += ReadFieldInt(row[i]);
            else if (name == "NumberOfSheets")
                sheets += ReadFieldInt(row[i]);
            else if (name == "LinearFeetBond")
                linear += ReadFieldDouble(row[i]);
            else if (name == "SqFeetBond")
                square += ReadFieldDouble(row[i]);
            for (std::string_view count : Counts) {
                if (name == count)
                    counts[count] += ReadFieldInt(row[i]);
            }
            for (std::string_view measure : Measures) {
                if (name == measure)
                    measures[measure] += ReadFieldDouble(row[i]);
            }
        }
    }

    std::string Xml()
    {
        auto c = [&](std::string_view name) { return counts[name]; };
        auto m = [&](std::string_view name) { return fmt::format("{:.6f}", measures[name]); };
        std::string out = fmt::format("<Total><Entries>{}</Entries><Sets>{}</Sets><Sheets>{}"
                                      "</Sheets><Lin>{:.2f}</Lin><Sq>{:.2f}</Sq>",
                                      entries, sets, sheets, linear, square);
        out += fmt::format("<totPaperPrints>{}</totPaperPrints>", c("PaperPrints"));
        out += fmt::format("<totTotalFolded>{}</totTotalFolded><totTotalPunched>{}"
                           "</totTotalPunched><totPolyesterPrints>{}</totPolyesterPrints>",
                           c("TotalFolded"), c("TotalPunched"), c("PolyesterPrints"));
        out +=
            fmt::format("<totTranslucentPrints>{}</totTranslucentPrints>"
                        "<totLinearFeetTranslucent>{}</totLinearFeetTranslucent>"
                        "<totSqFeetTranslucent>{}</totSqFeetTranslucent>",
                        c("TranslucentPrints"), m("LinearFeetTranslucent"), m("SqFeetTranslucent"));
        out += fmt::format("<totBondheavyPrints>{}</totBondheavyPrints><totLinearFeetBondheavy>{}"
                           "</totLinearFeetBondheavy><totSqFeetBondheavy>{}</totSqFeetBondheavy>",
                           c("BondheavyPrints"), m("LinearFeetBondheavy"), m("SqFeetBondheavy"));
        out += fmt::format(
            "<totTransparentPrints>{}</totTransparentPrints><totTransparentheavyPrints>{}"
            "</totTransparentheavyPrints><totLinearFeetTransparentheavy>{}"
            "</totLinearFeetTransparentheavy><totSqFeetTransparentheavy>{}"
            "</totSqFeetTransparentheavy>",
            c("TransparentPrints"), c("TransparentheavyPrints"), m("LinearFeetTransparentheavy"),
            m("SqFeetTransparentheavy"));
        out += fmt::format("<totFilmheavyPrints>{}</totFilmheavyPrints><totLinearFeetFilmheavy>{}"
                           "</totLinearFeetFilmheavy><totSqFeetFilmheavy>{}</totSqFeetFilmheavy>",
                           c("FilmheavyPrints"), m("LinearFeetFilmheavy"), m("SqFeetFilmheavy"));
        out += fmt::format("<totBondspecialPrints>{}</totBondspecialPrints>"
                           "<totLinearFeetBondheavyspecial>{}</totLinearFeetBondheavyspecial>"
                           "<totSqFeetBondheavyspecial>{}</totSqFeetBondheavyspecial>",
                           c("BondspecialPrints"), m("LinearFeetBondheavyspecial"),
                           m("SqFeetBondheavyspecial"));
        out += fmt::format("<totBondheavyspecialPrints>{}</totBondheavyspecialPrints>"
                           "<totLinearFeetBondspecial>{}</totLinearFeetBondspecial>"
                           "<totSqFeetBondspecial>{}</totSqFeetBondspecial></Total>",
                           c("BondheavyspecialPrints"), m("LinearFeetBondspecial"),
                           m("SqFeetBondspecial"));
        return out;
    }
};

std::string WeeklyXml(Database& database, const std::string& databasePath)
{
    const QueryResult start =
        database.Select("SELECT DateTime FROM AccountingInformation WHERE DateTime IS NOT NULL "
                        "ORDER BY DateTime LIMIT 1");
    const auto* date = start.rows.empty() ? nullptr : start.rows[0][0].GetIf<Value::Date>();
    const auto first = date ? platform::FromOleDate(date->days) : std::nullopt;
    if (!first)
        throw platform::Error(fmt::format(
            "The accounting database {} holds no dated job, so it has no weeks to report.",
            databasePath));

    const std::vector<Week> weeks = WeeksOfMonth(first->year, first->month);
    std::string out(Declaration);
    const std::string db = EscapeMarkup(databasePath);
    for (std::size_t n = 0; n < weeks.size(); ++n) {
        const Week& week = weeks[n];
        out += fmt::format("<Accounting week=\"{0}\"><admins><total>{1}</total><num>{0}</num>"
                           "<db>{2}</db><beg>{3}</beg><end>{4}</end></admins>",
                           n + 1, weeks.size(), db, DateText(week.first), DateText(week.last));
        const QueryResult rows = database.Select(
            "SELECT DISTINCT SetAccounting.*, AccountingInformation.* FROM AccountingInformation "
            "JOIN SetAccounting ON SetAccounting.\"Key\" = AccountingInformation.\"Key\" "
            "WHERE SetAccounting.DateTime >= ? AND SetAccounting.DateTime < ? "
            "ORDER BY SetAccounting.DateTime, SetAccounting.\"Key\"",
            {DateOf(week.first), DateOf(DayAfter(week.last))});
        if (!rows.rows.empty()) {
            Totals totals;
            for (const Values& row : rows.rows) {
                AppendDetail(out, rows, row);
                totals.Add(rows, row);
            }
            out += totals.Xml();
        }
        out += "</Accounting>";
    }
    out += "</root>";
    return out;
}

} // namespace

std::string ReportFileName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Weekly: return "Weekly.xml";
    case ReportKind::Company: return "Company.xml";
    case ReportKind::Project: return "Project.xml";
    case ReportKind::Account: break;
    }
    return "AccountId.xml";
}

std::string ReportPageName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Weekly: return "weekly.html";
    case ReportKind::Company: return "Company.html";
    case ReportKind::Project: return "Project.html";
    case ReportKind::Account: break;
    }
    return "AccountId.html";
}

Database OpenForReading(const std::string& path)
{
    return Database(path, Database::IfMissing::Fail, Database::Access::ReadOnly);
}

std::vector<Week> WeeksOfMonth(int year, int month)
{
    platform::SystemTime day{.year = static_cast<std::uint16_t>(year),
                             .month = static_cast<std::uint16_t>(month),
                             .day = 1};
    double serial = platform::ToOleDate(day).value_or(0);
    std::vector<Week> weeks;
    Week week{*platform::FromOleDate(serial), {}};
    for (;;) {
        const auto today = *platform::FromOleDate(serial);
        const auto tomorrow = *platform::FromOleDate(serial + 1);
        const bool monthEnds = tomorrow.month != today.month;
        if (today.dayOfWeek == 6 || monthEnds) {
            week.last = today;
            weeks.push_back(week);
            if (monthEnds)
                return weeks;
            week.first = tomorrow;
        }
        serial += 1;
    }
}

std::string ReportXml(ReportKind kind, Database& database, const std::string& databasePath)
{
    const std::string utf8 = kind == ReportKind::Weekly ? WeeklyXml(database, databasePath)
                                                        : GroupXml(kind, database, databasePath);
    return ToLatin1Markup(utf8);
}

void WriteReport(ReportKind kind, const std::string& databasePath, const std::string& xmlPath)
{
    Database database = OpenForReading(databasePath);
    const std::string xml = ReportXml(kind, database, databasePath);
    platform::AtomicFileWriter file(xmlPath);
    file.Write(xml);
    file.Commit();
}

} // namespace ledgerdb::reports
