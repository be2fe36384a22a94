// The shop's own definitions of the 64 work-order fields and their 5 pages: which appear, their
// captions, types, sizes, defaults, tooltips and choices. Without a definitions file the built-in
// ones hold.
//
// The file is an ini file whose every byte is complemented, names and values alike.
#pragma once

#include "shopfloor/settings/working_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::workorders {

struct WorkOrderFieldDef {
    std::string name;      ///< The caption; a required field's built-in one begins with "*".
    std::string plainName; ///< The caption without its "&" and "*".
    bool flagA = false;    ///< Shown: see LoadCustomFieldDefinitions.
    bool flagB = false;
    bool hasDefault = false;
    std::vector<std::string> choices;
    std::string type;
    std::string size; ///< The longest text, in decimal; empty for check boxes and captions.
    std::string defaultText;
    std::string tooltip;
    std::size_t listLength = 0;

    /// Whether forms, labels and listings show the field.
    [[nodiscard]] bool IsOffered() const { return flagA || hasDefault; }
    bool operator==(const WorkOrderFieldDef&) const = default;
};

struct WorkOrderPageDef {
    std::string caption;
    bool visible = false;

    bool operator==(const WorkOrderPageDef&) const = default;
};

inline constexpr std::size_t WorkOrderFieldCount = 64;
inline constexpr std::size_t WorkOrderPageCount = 5;

struct FieldDefinitions {
    std::array<WorkOrderFieldDef, WorkOrderFieldCount> fields;
    std::array<WorkOrderPageDef, WorkOrderPageCount> pages;

    /// The field of a section name such as "IDC_COMPANY"; null for none.
    [[nodiscard]] const WorkOrderFieldDef* Find(std::string_view section) const;
};

/// The caption under which the field of `section` is shown, or nothing when it is not offered. A
/// section that the definitions lack keeps `builtIn`.
[[nodiscard]] std::optional<std::string> OrderFieldCaption(const FieldDefinitions& definitions,
                                                           std::string_view section,
                                                           std::string_view builtIn);

/// The section name of each field, in record order.
[[nodiscard]] std::string_view FieldSection(std::size_t index);

/// The built-in definitions.
void FieldDefinition(FieldDefinitions& definitions);
/// From the file, or the built-in ones when it cannot be opened. A loaded field has flag A and
/// flag B clear; the work-order start-up sets flag A.
void LoadCustomFieldDefinitions(const std::string& path, FieldDefinitions& definitions);
/// The default text of each field that has one, by section name: what new jobs start with.
[[nodiscard]] CustomFieldDefaults DefaultTexts(const FieldDefinitions& definitions);

/// Where the definitions are: the profile's INFO/CustomWorkOrderFile, else "WOCust.ini" in the
/// Windows folder.
[[nodiscard]] std::string CustomFieldDefinitionsPath();

/// Each byte complemented.
[[nodiscard]] std::string ComplementText(std::string_view text);
[[nodiscard]] std::string StripMnemonicMarks(std::string_view caption);
/// A count of decimal digits only, that fits 32 bits; nothing otherwise.
[[nodiscard]] std::optional<std::uint32_t> ParseDecimalDigits(std::string_view text);

} // namespace shopfloor::workorders
