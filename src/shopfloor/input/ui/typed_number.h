// A whole number that the operator types or steps with arrows, read as the C library's "%d" reads
// it: what follows the number is passed over, and a text that begins with no number gives none.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/number_edit.h"

#include <optional>
#include <string_view>

namespace shopfloor {

/// The whole number that `text` begins with, after blanks.
[[nodiscard]] std::optional<int> LeadingInteger(std::string_view text);

/// A typed number with arrows; what is typed is kept even beyond the arrows' range.
struct TypedNumber {
    platform::ui::NumberEdit* edit;

    void Show(int value) const;
    [[nodiscard]] std::optional<int> Value() const;
};

/// The arrows step from what is typed, or from `least` when that is no number, and stay within
/// `least` and `most`.
TypedNumber AddTypedNumber(platform::ui::Form& form, const char* name,
                           const platform::ui::Label& label, int least, int most);

} // namespace shopfloor
