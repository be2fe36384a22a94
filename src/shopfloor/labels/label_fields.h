// The fields that a label's text may hold, as its editor offers them. On a sheet they are filled
// in by graphics::ExpandKeywords.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace shopfloor::labels {

struct LabelField {
    std::string_view token;
    std::string_view displayName;
};

[[nodiscard]] std::span<const LabelField> LabelFields();

inline constexpr std::size_t LabelFieldCount = 28;

/// What the editor offers of each field, and under which name. Until the work order is known the
/// names are the built-in ones and every field is offered; then the names are the order form's
/// captions, and a field of the order is offered when the shop's field definitions show it.
class LabelFieldChoice {
public:
    LabelFieldChoice();

    [[nodiscard]] const std::string& DisplayName(std::size_t field) const { return names_[field]; }
    [[nodiscard]] bool IsOffered(std::size_t field) const { return offered_[field]; }

    /// An empty name keeps the built-in one.
    void SetDisplayName(std::size_t field, std::string name);
    void SetOffered(std::size_t field, bool offered) { offered_[field] = offered; }

private:
    std::array<std::string, LabelFieldCount> names_;
    std::array<bool, LabelFieldCount> offered_;
};

[[nodiscard]] bool HasField(std::string_view text, const LabelField& field);
[[nodiscard]] std::string WithField(std::string text, const LabelField& field);
/// Removes the first occurrence, and one blank before it.
[[nodiscard]] std::string WithoutField(std::string text, const LabelField& field);

/// The text with a sample in place of each field.
[[nodiscard]] std::u32string PreviewText(std::string text);

} // namespace shopfloor::labels
