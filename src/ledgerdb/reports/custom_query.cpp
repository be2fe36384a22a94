#include "ledgerdb/reports/custom_query.h"

#include "ledgerdb/client/period.h"
#include "ledgerdb/reports/column_captions.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/accounting_reports.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ledgerdb::reports {
namespace {

/// The n-th element of that tag, counting from 1, by plain search. Its text is unescaped: files of
/// older stations, which wrote texts as they stood, read as before unless a text of theirs holds
/// an entity.
std::optional<std::string> Element(std::string_view text, std::string_view tag, int n = 1)
{
    const std::string open = fmt::format("<{}>", tag);
    const std::string close = fmt::format("</{}>", tag);
    std::size_t at = std::string_view::npos;
    for (std::size_t from = 0; n > 0; --n) {
        at = text.find(open, from);
        if (at == std::string_view::npos)
            return std::nullopt;
        from = at + 1;
    }
    const std::size_t begin = at + open.size();
    const std::size_t end = text.find(close, begin);
    if (end == std::string_view::npos)
        return std::nullopt;
    return UnescapeMarkup(text.substr(begin, end - begin));
}

/// The SQL name of a join column: each part quoted.
std::string Quoted(std::string_view name)
{
    std::string quoted;
    for (const std::string& part : platform::Split(name, '.')) {
        if (!quoted.empty())
            quoted += '.';
        quoted += QuotedName(part);
    }
    return quoted;
}

const QueryJoin& JoinOf(int joinIndex)
{
    const auto& joins = QueryJoins();
    if (joinIndex < 0 || static_cast<std::size_t>(joinIndex) >= joins.size())
        throw platform::Error("The query has no tables chosen.");
    return joins[static_cast<std::size_t>(joinIndex)];
}

const JoinColumn& ColumnOf(const std::vector<JoinColumn>& columns, const CustomQuery& query,
                           std::string_view caption)
{
    const auto found = std::ranges::find(columns, caption, &JoinColumn::caption);
    if (found == columns.end())
        throw platform::Error(msg::QueryColumnUnknown(query.name, caption));
    return *found;
}

/// A date as the choices show it, "3-5-2004  14:7:9", or as a plain date.
std::optional<Value> ParseDateValue(std::string_view text)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const std::string copy(text);
    const int read = std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d", &month, &day, &year, &hour,
                                 &minute, &second);
    if (read != 3 && read != 6)
        return std::nullopt;
    const platform::SystemTime time{.year = static_cast<std::uint16_t>(year),
                                    .month = static_cast<std::uint16_t>(month),
                                    .day = static_cast<std::uint16_t>(day),
                                    .hour = static_cast<std::uint16_t>(hour),
                                    .minute = static_cast<std::uint16_t>(minute),
                                    .second = static_cast<std::uint16_t>(second)};
    const auto days = platform::ToOleDate(time);
    if (!days)
        return std::nullopt;
    return Value(Value::Date{*days});
}

Value CriterionValue(const JoinColumn& column, const CustomQuery& query, const PaperNames& papers)
{
    const CodedColumn coded = CodedColumnOf(column.name);
    std::string text = query.compareValue;
    if (coded != CodedColumn::None) {
        const std::string code = CodeFromName(coded, text, papers);
        if (!code.empty())
            text = code;
    }
    switch (column.type) {
    case ColumnType::Text: return Value(text);
    case ColumnType::Date:
        if (auto date = ParseDateValue(text))
            return *date;
        break;
    default:
        if (const auto number = platform::ParseReal(platform::Trim(text)))
            return Value(*number);
        break;
    }
    throw platform::Error(msg::CannotRunQuery(
        query.name, fmt::format("\"{}\" is no value of the column {}.", text, column.caption)));
}

std::string ShownValue(const JoinColumn& column, const Value& value, const PaperNames& papers)
{
    const CodedColumn coded = CodedColumnOf(column.name);
    if (coded != CodedColumn::None && !value.GetIf<Value::Null>())
        return EscapeMarkup(CodeName(coded, value, papers));
    // The database keeps an empty text as blanks: the page shows an empty cell for it, as the
    // report pages do, and "N/A" only for a value that is missing.
    if (const auto* text = value.GetIf<std::string>();
        text && !text->empty() && platform::Trim(*text, " \t\r\n").empty())
        return {};
    return FormatFieldText(value, TextForm::Markup);
}

} // namespace

const std::vector<QueryJoin>& QueryJoins()
{
    static const std::vector<QueryJoin> joins = {
        {std::string(msg::JoinSetsWithJobs.wording),
         "SetAccounting INNER JOIN AccountingInformation ON SetAccounting.\"Key\" = "
         "AccountingInformation.\"Key\""},
        {std::string(msg::JoinJobsWithOutputs.wording),
         "AccountingInformation INNER JOIN ExtendedAccounting ON AccountingInformation.\"Key\" = "
         "ExtendedAccounting.\"Key\""},
        {std::string(msg::JoinAllTables.wording),
         "AccountingInformation INNER JOIN ExtendedAccounting ON AccountingInformation.\"Key\" = "
         "ExtendedAccounting.\"Key\" INNER JOIN SetAccounting ON ExtendedAccounting.\"Key\" = "
         "SetAccounting.\"Key\""},
    };
    return joins;
}

const std::vector<CompareOperator>& CompareOperators()
{
    static const std::vector<CompareOperator> operators = {
        {"<", std::string(msg::OperatorLess.wording)},
        {">", std::string(msg::OperatorGreater.wording)},
        {"=", std::string(msg::OperatorEqual.wording)},
        {"<>", std::string(msg::OperatorNotEqual.wording)},
    };
    return operators;
}

std::string OperatorWord(std::string_view symbol)
{
    for (const auto& op : CompareOperators()) {
        if (op.symbol == symbol)
            return op.word;
    }
    return std::string(symbol);
}

std::string OperatorSymbol(std::string_view word)
{
    for (const auto& op : CompareOperators()) {
        if (platform::EqualsNoCase(op.word, word))
            return std::string(op.symbol);
    }
    return std::string(word);
}

std::string QuotedName(std::string_view name)
{
    return '"' + platform::ReplaceAll(name, "\"", "\"\"") + '"';
}

std::string CurrentMonthDatabase()
{
    return platform::JoinPath(platform::FolderOf(CurrentPeriodFile()),
                              PeriodFileName(Period::Month, platform::Now()));
}

bool ReadQueryFile(std::string_view stored, CustomQuery& query)
{
    const std::string text = platform::DecodeStoredText(stored);
    const auto header = Element(text, "YZO_QUERY_HEADER");
    const bool known = header && platform::LeadingInteger(*header) <= 1;

    const auto take = [&](std::string_view tag, std::string& field) {
        if (auto value = Element(text, tag))
            field = std::move(*value);
    };
    take("QUERY_NAME", query.name);
    if (const auto fixed = Element(text, "DB_STATIC"))
        query.fixedDatabase = platform::ToLower(*fixed) != "no";
    else
        query.fixedDatabase = true;
    take("DB", query.databasePath);
    take("TABLE", query.tableCaption);
    const auto& joins = QueryJoins();
    for (std::size_t i = 0; i < joins.size(); ++i) {
        if (joins[i].caption == query.tableCaption)
            query.joinIndex = static_cast<int>(i);
    }
    if (!query.fixedDatabase)
        query.databasePath = CurrentMonthDatabase();

    std::vector<std::string> selected;
    for (int n = 1;; ++n) {
        const auto column = Element(text, "SELECT", n);
        if (!column)
            break;
        selected.push_back(Captions().Caption(*column));
    }
    query.selectedFields = std::move(selected);
    take("GROUP_BY", query.sortField);
    take("COMPARISON1", query.compareField);
    if (auto symbol = Element(text, "COMPARISON2"))
        query.compareOperator = OperatorWord(*symbol);
    take("COMPARISON3", query.compareValue);
    return known;
}

std::string WriteQueryFile(const CustomQuery& query)
{
    // Escaped, so that the file is XML that any reader takes, whatever the operator named.
    const auto element = [](std::string_view tag, std::string_view text) {
        return fmt::format("<{0}>{1}</{0}>\n", tag, EscapeMarkup(text));
    };
    std::string out = "<?xml version=\"1.0\" ?>\n<YZO_QUERY_HEADER>1\n";
    out += element("QUERY_NAME", query.name);
    out += element("DB_STATIC", query.fixedDatabase ? "Yes" : "No");
    out += element("DB", query.databasePath);
    out += element("TABLE", query.tableCaption);
    for (const std::string& caption : query.selectedFields)
        out += element("SELECT", Captions().Name(caption).value_or(caption));
    out += element("GROUP_BY", query.sortField);
    out += element("COMPARISON1", query.compareField);
    out += element("COMPARISON2", OperatorSymbol(query.compareOperator));
    out += element("COMPARISON3", query.compareValue);
    out += "</YZO_QUERY_HEADER>";
    return out;
}

std::vector<JoinColumn> JoinColumns(Database& database, int joinIndex)
{
    const QueryResult shape =
        database.Select(fmt::format("SELECT * FROM {} LIMIT 0", JoinOf(joinIndex).from));
    std::vector<JoinColumn> columns;
    for (const Column& column : shape.columns)
        columns.push_back({column.name, Captions().Caption(column.name), column.type});
    return columns;
}

CriterionChoices LoadCriterionChoices(Database& database, int joinIndex, std::string_view caption,
                                      const PaperNames& papers)
{
    const std::vector<JoinColumn> columns = JoinColumns(database, joinIndex);
    const auto column = std::ranges::find(columns, caption, &JoinColumn::caption);
    if (column == columns.end())
        throw platform::Error(msg::QueryColumnUnknown("", caption));

    const QueryResult values = database.Select(fmt::format(
        "SELECT DISTINCT {0} FROM {1} ORDER BY {0}", Quoted(column->name), JoinOf(joinIndex).from));
    CriterionChoices choices;
    const CodedColumn coded = CodedColumnOf(column->name);
    for (const Values& row : values.rows) {
        std::string text = coded != CodedColumn::None ? CodeName(coded, row[0], papers)
                                                      : FormatFieldText(row[0], TextForm::Stored);
        if (std::ranges::find(choices.values, text) == choices.values.end())
            choices.values.push_back(std::move(text));
    }
    const auto& ops = CompareOperators();
    const bool ordered = column->type != ColumnType::Text && coded == CodedColumn::None;
    if (ordered) {
        choices.operators.push_back(ops[0].word);
        choices.operators.push_back(ops[1].word);
    }
    if (column->type != ColumnType::Double) {
        choices.operators.push_back(ops[2].word);
        choices.operators.push_back(ops[3].word);
    }
    return choices;
}

QueryRows RunQuery(const CustomQuery& query, Database& database, const PaperNames& papers)
{
    const QueryJoin& join = JoinOf(query.joinIndex);
    const std::vector<JoinColumn> columns = JoinColumns(database, query.joinIndex);
    if (query.selectedFields.empty())
        throw platform::Error(msg::CannotRunQuery(query.name, "It has no columns chosen."));

    std::vector<const JoinColumn*> chosen;
    std::vector<std::string> names;
    for (const std::string& caption : query.selectedFields) {
        chosen.push_back(&ColumnOf(columns, query, caption));
        names.push_back(Quoted(chosen.back()->name));
    }
    std::string sql =
        fmt::format("SELECT DISTINCT {} FROM {}", platform::Join(names, ", "), join.from);
    Values parameters;
    if (query.HasCriterion()) {
        const JoinColumn& column = ColumnOf(columns, query, query.compareField);
        const std::string symbol = OperatorSymbol(query.compareOperator);
        const auto& ops = CompareOperators();
        if (std::ranges::find(ops, symbol, &CompareOperator::symbol) == ops.end())
            throw platform::Error(msg::CannotRunQuery(
                query.name, fmt::format("\"{}\" is no comparison.", query.compareOperator)));
        sql += fmt::format(" WHERE {} {} ?", Quoted(column.name), symbol);
        parameters.push_back(CriterionValue(column, query, papers));
    }
    if (!query.sortField.empty())
        sql += " ORDER BY " + Quoted(ColumnOf(columns, query, query.sortField).name);

    const QueryResult result = database.Select(sql, parameters);
    QueryRows rows{query.selectedFields, {}};
    rows.rows.reserve(result.rows.size());
    for (const Values& row : result.rows) {
        std::vector<std::string>& shown = rows.rows.emplace_back();
        for (std::size_t i = 0; i < chosen.size(); ++i)
            shown.push_back(ShownValue(*chosen[i], row[i], papers));
    }
    return rows;
}

std::string QueryPage(const CustomQuery& query, const QueryRows& rows)
{
    const std::string name = EscapeMarkup(query.name);
    std::string out = "<HTML>\n<HEAD><META charset=\"utf-8\"><TITLE>" + name +
                      "</TITLE></HEAD>\n<BODY bgcolor=\"#cccc99\"><FONT face=\"Arial\">\r\n";
    out += "<H1><CENTER>" + name + "</CENTER></H1>\n";
    out += "<TABLE bgcolor=\"#000000\" cellpadding=2><TR><TD>\r\n"
           "<TABLE bgcolor=\"#669999\" cellpadding=10><TR><TD>\r\n"
           "<TABLE width=\"100%\" bgcolor=\"#EEFFEE\" bordercolor=\"#669999\"><TR><TD>\r\n";
    out += fmt::format("<B>{}: </B>{}<BR>\n</TD></TR>", msg::QueryDatabaseLabel.wording,
                       EscapeMarkup(query.databasePath));
    if (query.HasCriterion())
        out += fmt::format("<TR><TD><B>{}: </B>{} {} {}<BR>\n</TD></TR>\r\n",
                           msg::QueryCriterionLabel.wording, EscapeMarkup(query.compareField),
                           EscapeMarkup(query.compareOperator), EscapeMarkup(query.compareValue));
    out += "</TABLE>\r\n";
    out += "<TABLE width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"1\" "
           "bordercolor=\"#669999\">\r\n<THEAD><tr>\n";
    for (const std::string& caption : rows.captions)
        out += "<TH bgcolor=\"#669999\">" + EscapeMarkup(caption) + "</TH>\n";
    out += "</TR></THEAD>\n";
    for (const auto& row : rows.rows) {
        out += "<TR>\n";
        for (const std::string& value : row)
            out += "<td  bgcolor=\"#EEFFEE\" bordercolor=\"#669999\">" + value + "</td>\n";
        out += "</tr>\n";
    }
    out += "</TABLE></TABLE></TABLE></FONT></BODY></HTML>\r\n";
    return out;
}

} // namespace ledgerdb::reports
