#include "shopfloor/workorders/field_definitions.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/settings/profile.h"
#include "uistrings/settings_keys.h"
#include "uistrings/workorders.h"

#include <fmt/format.h>

#include <limits>
#include <map>

namespace shopfloor::workorders {
namespace {

/// The longest value that the file gives, in bytes.
constexpr std::size_t LongestValue = 255;

using Text = uistrings::Text<0>;

struct BuiltInField {
    std::string_view section;
    Text caption;
    Text type;
    std::string_view size;
    std::optional<Text> tooltip;
    bool required = false;
};

constexpr bool R = true;
constexpr std::optional<Text> NoTip = std::nullopt;

// clang-format off
const BuiltInField BuiltIn[WorkOrderFieldCount] = {
    {"IDC_PROJECT", msg::FieldProject, msg::TypeText, "32", msg::TipProject, R},
    {"IDC_METHOD", msg::FieldMethod, msg::TypeChoiceList, "39", msg::TipMethod},
    {"IDC_REASON", msg::FieldReason, msg::TypeChoiceList, "", msg::TipReason},
    {"IDC_PO_NUMBER", msg::FieldPONumber, msg::TypeText, "79", msg::TipPONumber, R},
    {"IDC_DELIVERY", msg::FieldDelivery, msg::TypeText, "255", msg::TipDelivery, R},
    {"IDC_SPLIT_DELIVERY", msg::FieldSplitDelivery, msg::TypeText, "255", msg::TipSplitDelivery},
    {"IDC_SPECIAL_INSTRUCTIONS_JOBINFO", msg::FieldInstructions, msg::TypeText, "1023",
     msg::TipInstructions},
    {"IDC_DATE_DUE", msg::FieldDateDue, msg::TypeText, "39", msg::TipDateDue, R},
    {"IDC_TIME_DUE", msg::FieldTimeDue, msg::TypeText, "10", msg::TipTimeDue},
    {"IDC_JOB_ARCHIVE", msg::FieldArchive, msg::TypeCheckBox, "", msg::TipArchive},
    {"IDC_JOB_DUE_STATIC", msg::FieldJobDueCaption, msg::TypeCaption, "", NoTip},
    {"IDC_JOB_ARCHIVE_STATIC", msg::FieldArchiveCaption, msg::TypeCaption, "", NoTip},
    {"IDC_STATIC_SET", msg::ChoiceYes, msg::TypeCaption, "", NoTip},
    {"IDC_COMPANY", msg::FieldCompany, msg::TypeText, "39", NoTip, R},
    {"IDC_USER_NAME", msg::FieldContact, msg::TypeText, "39", NoTip},
    {"IDC_EMAIL", msg::FieldEmail, msg::TypeText, "79", NoTip},
    {"IDC_PHONE", msg::FieldPhone, msg::TypeText, "19", NoTip, R},
    {"IDC_PHONE2", msg::FieldPhone2, msg::TypeText, "19", NoTip},
    {"IDC_FAX", msg::FieldFax, msg::TypeText, "19", NoTip},
    {"IDC_ACCT_NUMBER", msg::FieldAccount, msg::TypeText, "39", NoTip, R},
    {"IDC_BILLING", msg::FieldBilling, msg::TypeText, "255", msg::TipBilling, R},
    {"IDC_SPECIAL_INSTRUCTIONS_CONTACT", msg::FieldInstructions, msg::TypeText, "1023", NoTip},
    {"IDC_DRYMOUNT_SPECS", msg::FieldSpecs, msg::TypeText, "79", NoTip},
    {"IDC_FINAL_TRIM", msg::FieldFinalTrim, msg::TypeText, "79", NoTip},
    {"IDC_OTHER_EDGE_EDIT2", msg::FieldOtherEdge, msg::TypeText, "39", NoTip},
    {"IDC_LAMINATE_SPECS", msg::FieldSpecs, msg::TypeText, "79", NoTip},
    {"IDC_SPECIAL_INSTRUCTIONS_FINISHING", msg::FieldFinishing, msg::TypeText, "1023", NoTip},
    {"IDC_PC", msg::FieldPc, msg::TypeCheckBox, "", NoTip},
    {"IDC_MACINTOSH", msg::FieldMacintosh, msg::TypeCheckBox, "", NoTip},
    {"IDC_DRYMOUNT", msg::FieldDryMount, msg::TypeCheckBox, "", msg::TipDryMount},
    {"IDC_LAMINATE", msg::FieldLaminate, msg::TypeCheckBox, "", msg::TipLaminate},
    {"IDC_BOTH_SIDES", msg::FieldBothSides, msg::TypeCheckBox, "", NoTip},
    {"IDC_EM_FORMAT_STATIC", msg::FieldMediaFormatCaption, msg::TypeCaption, "", NoTip},
    {"IDC_COLOR", msg::FieldColor, msg::TypeText, "39", NoTip},
    {"IDC_NOTES", msg::FieldInstructions, msg::TypeText, "1023", NoTip},
    {"IDC_PRINT_FRONT_ONLY", msg::FieldFrontOnly, msg::TypeCheckBox, "", NoTip},
    {"IDC_2SIDED", msg::FieldTwoSided, msg::TypeCheckBox, "", NoTip},
    {"IDC_BIND", msg::FieldBind, msg::TypeCheckBox, "", msg::TipBind},
    {"IDC_GBC", msg::FieldGbc, msg::TypeCheckBox, "", NoTip},
    {"IDC_SCREW", msg::FieldScrew, msg::TypeCheckBox, "", NoTip},
    {"IDC_STAPLE", msg::FieldStaple, msg::TypeCheckBox, "", NoTip},
    {"IDC_OTHER", msg::FieldOtherBinding, msg::TypeCheckBox, "", NoTip},
    {"IDC_PRINT_ON_STATIC", msg::FieldPrintOnCaption, msg::TypeCaption, "", NoTip},
    {"IDC_DELIVERY_1", msg::FieldDelivery1, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_2", msg::FieldDelivery2, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_3", msg::FieldDelivery3, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_CITY", msg::FieldDeliveryCity, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_STATE", msg::FieldDeliveryState, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_COUNTRY", msg::FieldDeliveryCountry, msg::TypeText, "41", NoTip},
    {"IDC_DELIVERY_PCODE", msg::FieldDeliveryPostal, msg::TypeText, "10", NoTip},
    {"IDC_SPLIT_1", msg::FieldSplit1, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_2", msg::FieldSplit2, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_3", msg::FieldSplit3, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_CITY", msg::FieldSplitCity, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_STATE", msg::FieldSplitState, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_COUNTRY", msg::FieldSplitCountry, msg::TypeText, "41", NoTip},
    {"IDC_SPLIT_PCODE", msg::FieldSplitPostal, msg::TypeText, "10", NoTip},
    {"IDC_BILLING_1", msg::FieldBilling1, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_2", msg::FieldBilling2, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_3", msg::FieldBilling3, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_CITY", msg::FieldBillingCity, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_STATE", msg::FieldBillingState, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_COUNTRY", msg::FieldBillingCountry, msg::TypeText, "41", NoTip},
    {"IDC_BILLING_PCODE", msg::FieldBillingPostal, msg::TypeText, "10", NoTip},
};
// clang-format on

constexpr std::size_t MethodField = 1, ReasonField = 2;
const Text MethodChoices[] = {msg::MethodPickUp, msg::MethodCourier, msg::MethodMail};
const Text ReasonChoices[] = {msg::ChoiceYes, msg::ReasonConsultant, msg::ReasonContractor,
                              msg::ReasonOther};

struct BuiltInPage {
    std::string_view section;
    Text caption;
    bool visible;
};

const BuiltInPage Pages[WorkOrderPageCount] = {
    {"IDD_JOB_INFO", msg::PageJobInformation, true},
    {"IDD_JOB_PROPPAGE", msg::PageContact, false},
    {"IDD_LG_FMT_CLR_PROP", msg::PageLargeFormat, false},
    {"IDD_SM_FMT_PROP", msg::PageSmallFormat, false},
    {"IDS_PROPSHT_CAPTION", msg::PageSheetCaption, true},
};

void InitFieldDef(WorkOrderFieldDef& field, Text caption, Text type, std::string_view size,
                  std::optional<Text> tooltip)
{
    field = {};
    field.name = caption.wording;
    field.plainName = StripMnemonicMarks(field.name);
    field.flagA = true;
    field.type = type.wording;
    field.size = size;
    if (tooltip)
        field.tooltip = tooltip->wording;
}

void MarkFieldRequired(WorkOrderFieldDef& field)
{
    field.name.insert(0, "*");
}

/// The definitions file, whose names and values are stored complemented. It is read as bytes: the
/// ini rules for texts would take the complemented names for Windows-1252 texts.
class ComplementedProfile {
public:
    explicit ComplementedProfile(std::string_view bytes)
    {
        Section* section = nullptr;
        for (std::string_view line : platform::Split(bytes, '\n')) {
            line = platform::Trim(line, " \t\r");
            if (line.starts_with('[') && line.ends_with(']')) {
                section = &sections_[ComplementText(line.substr(1, line.size() - 2))];
                continue;
            }
            const std::size_t equals = line.find('=');
            if (!section || equals == std::string_view::npos)
                continue;
            // The first of two equal keys counts.
            section->emplace(ComplementText(platform::Trim(line.substr(0, equals), " \t")),
                             ComplementText(platform::Trim(line.substr(equals + 1), " \t")));
        }
    }

    /// The value, or nothing when the key is missing; at most LongestValue bytes.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const
    {
        const auto found = sections_.find(section);
        if (found == sections_.end())
            return std::nullopt;
        const auto value = found->second.find(key);
        if (value == found->second.end())
            return std::nullopt;
        return platform::DecodeStoredText(platform::CutUtf8(value->second, LongestValue));
    }

    /// ReadComplementedProfileString: the value, or `fallback`.
    std::string Read(std::string_view section, std::string_view key,
                     std::string_view fallback = {}) const
    {
        return Find(section, key).value_or(std::string(fallback));
    }

    std::size_t EntryCount(std::string_view section) const
    {
        const auto found = sections_.find(section);
        return found == sections_.end() ? 0 : found->second.size();
    }

private:
    using Section = std::map<std::string, std::string, platform::LessNoCase>;

    std::map<std::string, Section, platform::LessNoCase> sections_;
};

} // namespace

const WorkOrderFieldDef* FieldDefinitions::Find(std::string_view section) const
{
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (FieldSection(index) == section)
            return &fields[index];
    }
    return nullptr;
}

std::optional<std::string> OrderFieldCaption(const FieldDefinitions& definitions,
                                             std::string_view section, std::string_view builtIn)
{
    const WorkOrderFieldDef* field = definitions.Find(section);
    if (field && !field->IsOffered())
        return std::nullopt;
    return std::string(field && !field->plainName.empty() ? field->plainName : builtIn);
}

std::string_view FieldSection(std::size_t index)
{
    return index < WorkOrderFieldCount ? BuiltIn[index].section : std::string_view();
}

void FieldDefinition(FieldDefinitions& definitions)
{
    for (std::size_t index = 0; index < WorkOrderFieldCount; ++index) {
        const BuiltInField& row = BuiltIn[index];
        WorkOrderFieldDef& field = definitions.fields[index];
        InitFieldDef(field, row.caption, row.type, row.size, row.tooltip);
        if (row.required)
            MarkFieldRequired(field);
    }
    const auto fill = [&definitions](std::size_t index, std::span<const Text> choices) {
        WorkOrderFieldDef& field = definitions.fields[index];
        for (const Text& choice : choices)
            field.choices.emplace_back(choice.wording);
        field.listLength = field.choices.size();
    };
    fill(MethodField, MethodChoices);
    fill(ReasonField, ReasonChoices);
    for (std::size_t index = 0; index < WorkOrderPageCount; ++index)
        definitions.pages[index] = {std::string(Pages[index].caption.wording),
                                    Pages[index].visible};
}

void LoadCustomFieldDefinitions(const std::string& path, FieldDefinitions& definitions)
{
    if (path.empty() || !platform::CanReadFile(platform::ResolvePath(path))) {
        FieldDefinition(definitions);
        return;
    }
    const ComplementedProfile file(
        platform::AsText(platform::ReadFile(platform::ResolvePath(path))));

    for (std::size_t index = 0; index < WorkOrderFieldCount; ++index) {
        const std::string_view section = BuiltIn[index].section;
        WorkOrderFieldDef& field = definitions.fields[index];
        field = {};
        // "vis" and "req" are read by the shops' own tools; nothing here follows them yet.
        if (!file.Read(section, "def").empty()) {
            field.hasDefault = true;
            field.defaultText = file.Read(section, "defText");
        }
        field.name = file.Read(section, "name");
        field.plainName = StripMnemonicMarks(field.name);
        field.type = file.Read(section, "type");
        field.size = file.Read(section, "size");
        field.tooltip = file.Read(section, "tooltip");
        const std::optional<std::string> length = file.Find(section, "listLength");
        // A list has no more entries than its section has lines, whatever count it claims.
        field.listLength = std::min<std::size_t>(
            length ? ParseDecimalDigits(*length).value_or(0) : 0, file.EntryCount(section));
        for (std::size_t entry = 1; entry <= field.listLength; ++entry)
            field.choices.push_back(file.Read(section, fmt::format("LIST {}", entry)));
    }
    for (std::size_t index = 0; index < WorkOrderPageCount; ++index) {
        const std::string_view section = Pages[index].section;
        definitions.pages[index] = {file.Read(section, "name"),
                                    index == 0 && !file.Read(section, "vis").empty()};
    }
}

CustomFieldDefaults DefaultTexts(const FieldDefinitions& definitions)
{
    CustomFieldDefaults defaults;
    for (std::size_t index = 0; index < WorkOrderFieldCount; ++index) {
        if (definitions.fields[index].hasDefault)
            defaults.emplace(FieldSection(index), definitions.fields[index].defaultText);
    }
    return defaults;
}

std::string CustomFieldDefinitionsPath()
{
    const std::string path =
        platform::IniFile::Load(ProgramProfile).GetString("INFO", "CustomWorkOrderFile");
    if (!path.empty())
        return path;
    return platform::JoinPath(platform::WindowsFolder(), "WOCust.ini");
}

std::string ComplementText(std::string_view text)
{
    std::string complemented(text);
    for (char& byte : complemented)
        byte = static_cast<char>(~static_cast<unsigned char>(byte));
    return complemented;
}

std::string StripMnemonicMarks(std::string_view caption)
{
    std::string plain;
    for (const char c : caption) {
        if (c != '&' && c != '*')
            plain += c;
    }
    return plain;
}

std::optional<std::uint32_t> ParseDecimalDigits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace shopfloor::workorders
