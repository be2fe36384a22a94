// The tokens of a plot-control header. A comment, "%" to "%", may stand before any token.
#pragma once

#include "imaging/jdxreader/jdx_parser.h"

#include <optional>

namespace imaging {

/// Each function that gives a bool or an optional consumes its token only when that comes next.
class JdxScanner {
public:
    explicit JdxScanner(std::string_view text) : text_(text), rest_(text) {}

    std::size_t Position() const { return text_.size() - rest_.size(); }
    bool AtEnd() const { return rest_.empty(); }
    /// Whether the keyword comes next, or the text ends inside it.
    bool Sees(std::string_view keyword) const;

    bool Keyword(std::string_view keyword);
    /// Without regard to case.
    bool Word(std::string_view word);
    bool Char(char c) { return Keyword({&c, 1}); }
    /// Skips white space; false when there is none.
    bool Space();
    /// A comma with any white space around it.
    bool Comma();
    /// A semicolon and the white space behind it.
    bool EndOfRecord();
    /// One to `most` digits.
    std::optional<std::string_view> Digits(std::size_t most = std::string_view::npos);
    /// Everything up to one of `stops`, or to the end.
    std::string_view Until(std::string_view stops);
    /// A parameter list, up to its closing quote. Pairs without a value are left out.
    bool Parameters(std::vector<keyValue>& pairs);

private:
    void SkipComments();
    std::string_view Take(std::size_t count);
    std::optional<std::string> Key();
    std::optional<std::string> Value();
    std::optional<std::string> VectorList();

    std::string_view text_;
    std::string_view rest_;
};

} // namespace imaging
