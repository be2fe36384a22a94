// The fields that a label's text may hold, as its editor offers them. On a sheet they are filled
// in by graphics::ExpandKeywords.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shopfloor::labels {

struct LabelField {
    std::string_view token;
    std::string_view displayName;
};

[[nodiscard]] std::span<const LabelField> LabelFields();

[[nodiscard]] bool HasField(std::string_view text, const LabelField& field);
[[nodiscard]] std::string WithField(std::string text, const LabelField& field);
/// Removes the first occurrence, and one blank before it.
[[nodiscard]] std::string WithoutField(std::string text, const LabelField& field);

/// The text with a sample in place of each field.
[[nodiscard]] std::u32string PreviewText(std::string text);

} // namespace shopfloor::labels
