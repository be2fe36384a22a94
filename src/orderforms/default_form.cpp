// The default order form: every field with its kind, title, flags and lists, the receipt layout
// and the settings, written when a working directory has no form yet.
#include "orderforms/context.h"
#include "orderforms/debug_log.h"
#include "orderforms/form_model.h"
#include "orderforms/language.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

// clang-format off
const std::array<std::string_view, 78> OrderFieldNames = {
    "COMPANY", "CONTACT", "EMAIL_ADD", "PHN_NUM1", "PHN_NUM2", "FAX_NUM", "ACCT_NUM",
    "ADD_CON_INFO", "DIV1", "DEL_ADD", "DEL_ADD_1", "DEL_ADD_2", "DEL_ADD_3", "DEL_ADD_CITY",
    "DEL_ADD_STATE", "DEL_ADD_COUNTRY", "DEL_ADD_PCODE", "DIV2", "SPLIT_ADD", "SPLIT_ADD_1",
    "SPLIT_ADD_2", "SPLIT_ADD_3", "SPLIT_ADD_CITY", "SPLIT_ADD_STATE", "SPLIT_ADD_COUNTRY",
    "SPLIT_ADD_PCODE", "DIV3", "BILL_ADD", "BILL_ADD_1", "BILL_ADD_2", "BILL_ADD_3",
    "BILL_ADD_CITY", "BILL_ADD_STATE", "BILL_ADD_COUNTRY", "BILL_ADD_PCODE", "DIV4", "PROJ",
    "PO_NUM", "DEL_METHOD", "DIV5", "REIMBURSABLE", "REIMBURSABLE_REASON", "DIV6", "DUE_DATE",
    "DUE_TIME", "DIV7", "SET_CNT", "FST_SET_MED", "FST_SET_EDG", "ADD_SET_MED", "ADD_SET_EDG",
    "ADD_SET_CNT", "DIV8", "ARCHIVE", "JOB_ADD_INST", "DIV9", "ELEC_MED_FMT", "DIV10",
    "DRYMNT_JOB", "DRYMNT_SPECS", "DRYMNT_TRIM", "DRYMNT_EDG", "DIV11", "LAM_JOB", "LAM_BOTH",
    "LAM_SPECS", "DIV12", "ADD_FIN_INST", "DIV13", "EMAIL_ST", "EMAIL_QUEUED", "EMAIL_PRINTED",
    "EMAIL_ERROR", "CONTACT_GRP", "JOB_GRP", "FIN_GRP", "OTHER_FIN_GRP", "DRAWING_GRP"};
// clang-format on

namespace {

// Flag letters of the table: D DVALC, R REQ, r REQC, V VISC, B BLK, b BLKC, T TTLC.
void SetFlags(WocFormField& field, std::string_view flags)
{
    for (const char flag : flags) {
        switch (flag) {
        case 'D': field.valueCustom = 1; break;
        case 'R': field.required = field.defaultRequired = 1; break;
        case 'r': field.requiredCustom = 1; break;
        case 'V': field.visibleCustom = 1; break;
        case 'B': field.blank = field.defaultBlank = 1; break;
        case 'b': field.blankCustom = 1; break;
        case 'T': field.titleCustom = 1; break;
        default: break;
        }
    }
}

class DefaultForm {
public:
    HRESULT Text(std::string& text, std::uint32_t number) { return LoadStringResult(text, number); }

    template <class Field>
    HRESULT Make(int number, std::uint32_t titleText, std::string_view flags,
                 std::unique_ptr<Field>& field)
    {
        field = std::make_unique<Field>();
        field->name = OrderFieldNames[number];
        field->fieldNumber = number;
        field->number43 = static_cast<std::uint16_t>(number);
        if (titleText)
            TRY(Text(field->title, titleText));
        field->defaultTitle = field->title;
        SetFlags(*field, flags);
        return S_OK;
    }

    HRESULT WocTextField(int number, std::uint32_t title, std::string_view flags,
                         std::uint16_t size, int fallbackLength, std::unique_ptr<WocFormField>& out)
    {
        std::unique_ptr<orderforms::WocTextField> field;
        TRY(Make(number, title, flags, field));
        field->size = size;
        int width = fallbackLength;
        if (AccountingFieldWidth(number, width) != S_OK)
            width = fallbackLength;
        field->maxLength = static_cast<std::uint16_t>(width);
        out = std::move(field);
        return S_OK;
    }

    HRESULT Options(std::vector<std::string>& options, std::initializer_list<std::uint32_t> texts)
    {
        options = {"--"};
        for (const std::uint32_t number : texts) {
            std::string text;
            TRY(Text(text, number));
            options.push_back(text);
        }
        return S_OK;
    }
};

std::vector<std::string> Names(std::initializer_list<int> numbers)
{
    std::vector<std::string> names;
    for (const int number : numbers)
        names.emplace_back(OrderFieldNames[number]);
    return names;
}

std::vector<std::string> Range(int first, int last)
{
    std::vector<std::string> names;
    for (int number = first; number <= last; ++number)
        names.emplace_back(OrderFieldNames[number]);
    return names;
}

HRESULT BuildFields(std::vector<std::unique_ptr<WocFormField>>& fields)
{
    DefaultForm form;
    fields.clear();
    fields.resize(FieldCount);
    const auto text = [&](int number, std::uint32_t title, std::string_view flags,
                          std::uint16_t size, int length) {
        return form.WocTextField(number, title, flags, size, length, fields[number]);
    };
    TRY(text(0, 175, "DRrbT", 30, 79));
    TRY(text(1, 176, "DRrbT", 30, 79));
    fields[1]->shortFormPosition = 0;
    TRY(text(2, 148, "DrVbT", 30, 79));
    TRY(text(3, 177, "DrVbT", 30, 79));
    TRY(text(4, 178, "DrVbT", 30, 79));
    TRY(text(5, 179, "DrVbT", 30, 79));
    TRY(text(6, 180, "DrVbT", 30, 79));
    {
        std::unique_ptr<WocTextAreaField> area;
        TRY(form.Make(7, 184, "DrVBbT", area));
        area->rows = 2;
        area->columns = 30;
        int width = 1023;
        area->maxLength =
            static_cast<std::uint16_t>(AccountingFieldWidth(7, width) == S_OK ? width : 1023);
        fields[7] = std::move(area);
    }
    constexpr std::array<std::uint32_t, 3> addressTitles = {181, 182, 183};
    constexpr std::array<int, 7> requiredLines = {1, 0, 0, 1, 1, 0, 1};
    for (int block = 0; block < 3; ++block) {
        const int first = 9 + block * 9;
        std::unique_ptr<WocStaticTextField> heading;
        TRY(form.Make(first, addressTitles[block], "T", heading));
        heading->dependencies = Range(first + 1, first + 7);
        fields[first] = std::move(heading);
        for (int line = 0; line < 7; ++line) {
            const int number = first + 1 + line;
            std::string flags = "DrVBb";
            if (block != 1 && requiredLines[line])
                flags += 'R';
            TRY(text(number, 263 + line, flags, 30, line == 6 ? 9 : 41));
        }
    }
    const auto divider = [&](int number, std::uint16_t type, std::vector<std::string> deps) {
        std::unique_ptr<WocDivLine> line;
        TRY(form.Make(number, 0, "B", line));
        line->lineType = type;
        line->dependencies = std::move(deps);
        fields[number] = std::move(line);
        return S_OK;
    };
    TRY(divider(8, 0, Range(0, 7)));
    TRY(divider(17, 1, Range(9, 16)));
    TRY(divider(26, 1, Range(18, 25)));
    TRY(divider(35, 0, Range(27, 34)));
    TRY(text(36, 185, "DRrVBbT", 30, 79));
    fields[36]->shortFormPosition = 1;
    TRY(text(37, 186, "DRrBbT", 30, 79));
    fields[37]->shortFormPosition = 2;
    const auto dropList = [&](int number, std::uint32_t title, std::string_view owner,
                              std::uint32_t listName,
                              std::initializer_list<std::uint32_t> options) -> HRESULT {
        std::unique_ptr<WocDropListField> list;
        TRY(form.Make(number, title, "DrVBbT", list));
        list->listOwner = owner;
        list->optionsCustom = 1;
        if (listName)
            TRY(form.Text(list->listName, listName));
        TRY(form.Options(list->options, options));
        list->defaultOptions = list->options;
        fields[number] = std::move(list);
        return S_OK;
    };
    TRY(dropList(38, 187, "DEL_METHOD", 188, {189, 190, 191, 192, 193, 194, 195, 197, 196}));
    TRY(divider(39, 1, Names({36, 37, 38})));
    {
        std::unique_ptr<WocCheckBoxField> box;
        TRY(form.Make(40, 198, "VT", box));
        box->boxType = 1;
        box->number43 = 41;
        box->shortFormPosition = 3;
        box->subFields = {"REIMBURSABLE_REASON"};
        fields[40] = std::move(box);
    }
    TRY(dropList(41, 303, "REIMBURSABLE_REASON", 199,
                 {200, 201, 202, 203, 204, 205, 206, 207, 208, 209}));
    fields[41]->shortFormPosition = 4;
    TRY(divider(42, 1, Names({40, 41})));
    {
        std::unique_ptr<WocGroup> group;
        TRY(form.Make(43, 210, "Rr", group));
        constexpr std::array<std::string_view, 3> names = {"DUE_MONTH", "DUE_DAY", "DUE_YEAR"};
        for (std::uint16_t i = 0; i < 3; ++i) {
            auto child = std::make_unique<WocDropListField>();
            child->name = names[i];
            child->fieldNumber = 43;
            child->optionType = static_cast<std::uint16_t>(i + 1);
            child->number43 = i;
            child->required = child->defaultRequired = 1;
            group->children.push_back(std::move(child));
        }
        fields[43] = std::move(group);
    }
    {
        std::unique_ptr<WocGroup> group;
        TRY(form.Make(44, 262, "r", group));
        auto hour = std::make_unique<WocDropListField>();
        hour->name = "DUE_HOUR";
        hour->listOwner = "DUE_HOUR";
        hour->options = {"--", "12:00"};
        for (int h = 1; h <= 11; ++h)
            hour->options.push_back(fmt::format("{}:00", h));
        auto ampm = std::make_unique<WocDropListField>();
        ampm->name = "DUE_AMPM";
        ampm->number43 = 1;
        TRY(form.Options(ampm->options, {211, 212}));
        for (WocDropListField* child : {hour.get(), ampm.get()}) {
            child->fieldNumber = 44;
            child->required = child->defaultRequired = 1;
            child->defaultOptions = child->options;
        }
        hour->number43 = 0;
        group->children.push_back(std::move(hour));
        group->children.push_back(std::move(ampm));
        fields[44] = std::move(group);
    }
    TRY(divider(45, 2, Names({43, 44})));
    const auto radio = [&](int number, std::uint32_t title, std::vector<std::string> buttons,
                           std::string value, std::string_view flags) -> HRESULT {
        std::unique_ptr<WocRadioField> field;
        TRY(form.Make(number, title, flags, field));
        field->buttons = std::move(buttons);
        field->value = field->defaultValue = std::move(value);
        fields[number] = std::move(field);
        return S_OK;
    };
    std::string useSetInfo, useSetsBelow, yes, no;
    TRY(form.Text(useSetInfo, 214));
    TRY(form.Text(useSetsBelow, 215));
    TRY(form.Text(yes, 122));
    TRY(form.Text(no, 123));
    TRY(radio(46, 213, {useSetInfo, useSetsBelow}, useSetInfo, "VBT"));
    TRY(dropList(47, 216, "FST_SET_MED", 217, {218, 250, 251, 219, 220, 221, 222, 223, 224}));
    TRY(dropList(48, 225, "FST_SET_EDG", 226, {227, 228, 229, 230, 231}));
    TRY(dropList(49, 232, "FST_SET_MED", 0, {218, 250, 251, 219, 220, 221, 222, 223, 224}));
    TRY(dropList(50, 233, "FST_SET_EDG", 0, {227, 228, 229, 230, 231}));
    TRY(text(51, 234, "rVBT", 10, 10));
    TRY(divider(52, 2, Range(46, 51)));
    TRY(radio(53, 235, {yes, no}, no, "VT"));
    {
        std::unique_ptr<WocTextAreaField> area;
        TRY(form.Make(54, 236, "DrVBbT", area));
        area->rows = 2;
        area->columns = 25;
        area->shortFormPosition = 5;
        int width = 1023;
        area->maxLength =
            static_cast<std::uint16_t>(AccountingFieldWidth(54, width) == S_OK ? width : 1023);
        fields[54] = std::move(area);
    }
    TRY(divider(55, 0, Names({53, 54})));
    TRY(radio(56, 237, {"PC", "Macintosh"}, "PC", "VT"));
    TRY(divider(57, 1, Names({56})));
    const auto box = [&](int number, std::uint32_t title, std::uint16_t type,
                         std::vector<std::string> subs, std::string_view flags) -> HRESULT {
        std::unique_ptr<WocCheckBoxField> field;
        TRY(form.Make(number, title, flags, field));
        field->boxType = type;
        field->subFields = std::move(subs);
        fields[number] = std::move(field);
        return S_OK;
    };
    TRY(box(58, 238, 1, Range(59, 61), "VT"));
    TRY(text(59, 239, "DrVBbT", 30, 79));
    TRY(text(60, 241, "DrVBbT", 30, 79));
    TRY(text(61, 240, "DrVBbT", 30, 79));
    TRY(divider(62, 1, Range(58, 61)));
    TRY(box(63, 242, 1, Names({64, 65}), "VT"));
    TRY(box(64, 243, 0, {}, "VT"));
    TRY(text(65, 287, "DrVBbT", 30, 79));
    TRY(divider(66, 1, Names({63, 64, 65})));
    {
        std::unique_ptr<WocTextAreaField> area;
        TRY(form.Make(67, 244, "DrVBbT", area));
        area->rows = 2;
        area->columns = 30;
        area->maxLength = 1023;
        fields[67] = std::move(area);
    }
    TRY(divider(68, 0, Names({67})));
    {
        std::unique_ptr<WocStaticTextField> heading;
        TRY(form.Make(69, 245, "", heading));
        heading->dependencies = Names({70, 71, 72});
        fields[69] = std::move(heading);
    }
    TRY(box(70, 246, 0, {}, "V"));
    TRY(box(71, 247, 0, {}, "V"));
    TRY(box(72, 248, 0, {}, "V"));
    return S_OK;
}

struct CellSpec {
    std::string_view name;
    std::uint32_t title;
    std::uint16_t titleWidth, dataWidth;
};
struct RowSpec {
    std::string_view name;
    std::vector<CellSpec> cells;
};
struct SectionSpec {
    std::string_view name;
    std::uint16_t index;
    std::uint32_t title;
    int shown, showAlways;
    std::vector<RowSpec> rows;
};

const std::vector<SectionSpec>& ReceiptSpecs()
{
    // clang-format off
    static const std::vector<SectionSpec> specs = {
        {"CONTACT_GRP", 0, 176, 1, 0,
         {{"CONTACT_SGRP0", {{"COMPANY", 175, 20, 80}}},
          {"CONTACT_SGRP1", {{"CONTACT", 176, 20, 80}}},
          {"CONTACT_SGRP2", {{"ACCT_NUM", 180, 20, 80}}},
          {"CONTACT_SGRP3", {{"EMAIL_ADD", 148, 20, 80}}},
          {"CONTACT_SGRP4",
           {{"PHN_NUM1", 177, 20, 16}, {"PHN_NUM2", 178, 16, 16}, {"FAX_NUM", 179, 16, 16}}},
          {"CONTACT_SGRP5", {{"BILL_ADD", 183, 20, 80}}},
          {"CONTACT_SGRP6", {{"ADD_CON_INFO", 184, 20, 80}}}}},
        {"JOB_GRP", 1, 249, 1, 0,
         {{"JOB_SGRP0", {{"DEL_ADD", 181, 20, 80}}},
          {"JOB_SGRP1", {{"SPLIT_ADD", 182, 20, 80}}},
          {"JOB_SGRP2", {{"PROJ", 185, 20, 30}, {"PO_NUM", 186, 20, 30}}},
          {"JOB_SGRP3", {{"DEL_METHOD", 187, 20, 30}, {"REIMBURSABLE", 198, 20, 30}}},
          {"JOB_SGRP4", {{"DUE", 210, 20, 30}, {"ARCHIVE", 252, 20, 30}}},
          {"JOB_SGRP5", {{"JOB_ADD_INST", 253, 20, 80}}}}},
        {"FIN_GRP", 2, 254, 1, 0,
         {{"FIN_SGRP0", {{"ORIGINALS", 260, 20, 30}, {"OUTPUT_PERCENT", 256, 20, 30}}},
          {"FIN_SGRP1", {{"SHEET_SIZE", 255, 20, 30}, {"MED", 137, 20, 30}}},
          {"FIN_SGRP2", {{"SET_CNT", 213, 20, 30}, {"ADD_SET_CNT", 234, 20, 30}}},
          {"FIN_SGRP3", {{"FST_SET_MED", 216, 20, 30}, {"ADD_SET_MED", 232, 20, 30}}},
          {"FIN_SGRP4", {{"FST_SET_EDG", 225, 20, 30}, {"ADD_SET_EDG", 233, 20, 30}}},
          {"FIN_SGRP6", {{"ADD_FIN_INST", 244, 20, 80}}}}},
        {"OTHER_FIN_GRP", 3, 261, 1, 0,
         {{"OTHER_FIN_SGRP0", {{"DRYMNT_JOB", 238, 20, 30}, {"LAM_JOB", 242, 20, 30}}},
          {"OTHER_FIN_SGRP1", {{"DRYMNT_SPECS", 239, 20, 30}, {"LAM_SPECS", 287, 20, 30}}},
          {"OTHER_FIN_SGRP2", {{"DRYMNT_TRIM", 241, 20, 30}, {"LAM_BOTH", 243, 20, 30}}},
          {"OTHER_FIN_SGRP3", {{"DRYMNT_EDG", 240, 20, 30}, {"ELEC_MED_FMT", 237, 20, 30}}}}},
        {"DRAWING_GRP", 4, 131, 1, 1, {}},
        {"FM_GRP", 65535, 249, 1, 1,
         {{"FM_SGRP1", {{"CONTACT", 176, 20, 80}}},
          {"FM_SGRP2", {{"PROJ", 185, 20, 30}, {"PO_NUM", 186, 20, 30}}},
          {"FM_SGRP3", {{"REIMBURSABLE", 198, 20, 80}}},
          {"FM_SGRP4", {{"JOB_INST", 253, 20, 80}}}}}};
    // clang-format on
    return specs;
}

HRESULT BuildSection(const SectionSpec& spec, WocReceiptGroup& section)
{
    section = {};
    section.name = spec.name;
    section.index = spec.index;
    TRY(LoadStringResult(section.title, spec.title));
    section.defaultTitle = section.title;
    section.shown = section.defaultShown = spec.shown;
    section.showAlways = spec.showAlways;
    for (const RowSpec& rowSpec : spec.rows) {
        WocReceiptSubGroup row{.name = std::string(rowSpec.name)};
        for (const CellSpec& cell : rowSpec.cells) {
            WocReceiptField field{.name = std::string(cell.name),
                                  .titleWidth = cell.titleWidth,
                                  .dataWidth = cell.dataWidth,
                                  .visible = 1};
            TRY(LoadStringResult(field.title, cell.title));
            row.fields.push_back(std::move(field));
        }
        section.rows.push_back(std::move(row));
    }
    return S_OK;
}

// The order in which the fields of a new form are written.
constexpr std::array<int, 73> WriteOrder = {
    0,  1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
    22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 7,  36, 37, 38, 40, 41, 43,
    44, 46, 47, 48, 49, 50, 51, 53, 54, 56, 58, 59, 60, 61, 63, 64, 65, 67, 8,
    17, 26, 35, 39, 42, 45, 52, 55, 57, 62, 69, 70, 71, 72, 66, 68};

} // namespace

HRESULT WODefaults::WriteDefaultForm(FormXml& xml)
{
    TRY(xml.Open("/ROOT"));
    TRY(StampGuid(&xml));
    TRY(xml.Open("/ROOT/VERSION"));
    xml.WriteWord("NUM", 1);
    xml.WriteInt("FM", ShortFormInUse() ? 1 : 0);

    std::vector<std::unique_ptr<WocFormField>> fields;
    TRY(BuildFields(fields));
    TRY(xml.Recreate("/ROOT/FRM_FLDS"));
    for (const int number : WriteOrder)
        TRY(fields[number]->WriteFormField(xml, true));

    // The short form's section is written last of all sections: it shares entries such as
    // CONTACT with the full receipt, and the form in use must have the last word on them.
    const auto& specs = ReceiptSpecs();
    const bool shortForm = ShortFormInUse();
    std::vector<const SectionSpec*> order;
    for (const SectionSpec& spec : specs) {
        if (spec.name != "FM_GRP")
            order.push_back(&spec);
    }
    if (shortForm)
        order.push_back(&specs.back());
    else
        order.insert(order.begin(), &specs.back());
    for (const SectionSpec* spec : order) {
        WocReceiptGroup section;
        TRY(BuildSection(*spec, section));
        TRY(section.Write(xml, true));
    }

    WocColors colours;
    TRY(colours.Write(xml, true));
    WocPloviInfo shop;
    shop.current = {.contact = "orders@example-reprographics.com",
                    .name = "Example Reprographics",
                    .address = "100 Main Street",
                    .cityState = "Springfield, IL 62701",
                    .phone = "(217) 555-0100",
                    .logo = "logobitmap2.gif"};
    TRY(shop.Write(xml, true));
    shop.current.logo = "logobitmap.gif";
    TRY(shop.Write(xml, false));
    WocPqzInfo transfer;
    TRY(transfer.Write(xml, true));
    TRY(xml.Tree().Save());
    return S_OK;
}

} // namespace orderforms
