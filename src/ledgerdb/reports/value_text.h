// What a stored accounting value looks like on screen, in a report and in a query: its text, the
// names of coded values, and the codes of names that an operator picks.
#pragma once

#include "ledgerdb/database.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ledgerdb::reports {

/// The value as text by its kind: numbers in decimal, reals with six decimals, dates as
/// "3-5-2004  14:7:9" (month, day, year, two blanks, time without leading zeros); null is empty.
[[nodiscard]] std::string ValueText(const Value& value);

enum class TextForm {
    /// For report XML and pages: empty is "N/A", only white space is "null", and the rest is
    /// escaped as markup. Report pages rely on the two words.
    Markup,
    /// The text as stored; a query binds it.
    Stored,
};

[[nodiscard]] std::string FormatFieldText(const Value& value, TextForm form);

/// Escapes &, <, > and the double quote, and drops what no XML document may hold.
[[nodiscard]] std::string EscapeMarkup(std::string_view text);
/// The reverse: those four entities become their characters again; any other text, a lone "&"
/// among it, stays as it is.
[[nodiscard]] std::string UnescapeMarkup(std::string_view text);

/// For a report that declares ISO-8859-1: characters beyond it as character references.
[[nodiscard]] std::string ToLatin1Markup(std::string_view utf8);

/// Counts: whole numbers as they are, reals cut toward zero, anything else 0.
[[nodiscard]] int ReadFieldInt(const Value& value);
/// Lengths and areas: a real as it is, anything else 0.
[[nodiscard]] double ReadFieldDouble(const Value& value);

/// The names of the paper sizes, as the shop has them: the four standard groups and its own.
struct PaperNames {
    std::array<std::vector<std::string>, 4> groups;
    std::vector<std::string> userSizes;
};

/// `Type` of a set, `PrintType` of a job.
[[nodiscard]] std::string JobTypeText(int code);
/// 10 to 49 name the standard groups' entries, 100 to 254 the shop's own.
[[nodiscard]] std::string PaperFormatText(int code, const PaperNames& papers);
[[nodiscard]] std::string MediaText(int code);
/// "N/A" for no known output.
[[nodiscard]] std::string PlotterTypeText(int bits);

/// A column's value as the accounting screens show it: coded columns by name, and line breaks as
/// blanks. Only unqualified names are translated: "SetAccounting.PlotterType" shows its number.
[[nodiscard]] std::string DisplayText(std::string_view column, const Value& value,
                                      const PaperNames& papers);

/// Which kind of code a column holds, by the tests that the query choices apply to its name.
enum class CodedColumn { None, PlotterType, JobType, PaperFormat, Media };
[[nodiscard]] CodedColumn CodedColumnOf(std::string_view column);

/// The name of a coded value, for the query pages and their choices.
[[nodiscard]] std::string CodeName(CodedColumn kind, const Value& value, const PaperNames& papers);

// From a name that the operator chose back to its code. A whole name (without regard to case)
// counts first; failing that, the first name that contains the text. Empty when none does.
[[nodiscard]] std::string JobTypeCodeFromText(std::string_view name);
[[nodiscard]] std::string PaperFormatCodeFromText(std::string_view name, const PaperNames& papers);
[[nodiscard]] std::string PlotterTypeBitsFromText(std::string_view name);
[[nodiscard]] std::string MediaCodeFromText(std::string_view name);
[[nodiscard]] std::string CodeFromName(CodedColumn kind, std::string_view name,
                                       const PaperNames& papers);

} // namespace ledgerdb::reports
