// The fields of the order form: their kinds, their entries in the work-order XML, their rows on
// the order-form page and the customizers, and the values that a customizer posts back.
#pragma once

#include "orderforms/form_xml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orderforms {

enum class FieldKind : std::uint32_t {
    Text = 1,
    TextArea = 2,
    StaticText = 4,
    Radio = 8,
    Group = 16,
    DropList = 32,
    WocDivLine = 64,
    CheckBox = 128,
};

inline constexpr std::uint16_t NotInShortForm = 65535;

/// What a customizer posted: input name to value. "ON" marks a ticked box.
using PostedValues = std::map<std::string, std::string>;

/// What a customizer posted for an input; null when it posted nothing for it.
[[nodiscard]] inline const std::string* FindPosted(const PostedValues& posted,
                                                   const std::string& input)
{
    const auto found = posted.find(input);
    return found == posted.end() ? nullptr : &found->second;
}

/// The eleven script lists of the customizers, each a comma-separated text.
struct CustomizerLists {
    std::string names, visible, required, blank, defaultValue, title, visibleDefaults,
        requiredDefaults, blankDefaults, valueDefaults, titleDefaults;
    void Append(std::string_view name, std::string_view vis, std::string_view req,
                std::string_view blk, std::string_view value, std::string_view ttl,
                std::string_view visDef, std::string_view reqDef, std::string_view blkDef,
                std::string_view valueDef, std::string_view ttlDef);
};

struct ListEditorData {
    std::string areas, editableLists, defaults;
};

/// The lists of the order-form page (Part of its script), gathered from the value fields.
struct FormLists {
    std::string full, defaults, visible, blank, required, textAreaLengths;
};

class WocFormField {
public:
    explicit WocFormField(FieldKind kind) : kind(kind) {}
    virtual ~WocFormField() = default;

    std::string name;
    std::string title, defaultTitle;
    std::string value, defaultValue; ///< DVAL and the DVAL of the defaults copy
    std::int32_t required = 0, defaultRequired = 0;
    std::int32_t visible = 1, defaultVisible = 1;
    std::int32_t blank = 0, defaultBlank = 0;
    std::int32_t requiredCustom = 0, visibleCustom = 0, blankCustom = 0, valueCustom = 0,
                 titleCustom = 0;
    std::uint16_t alignment = 0;
    std::uint16_t number43 = 65535;
    std::uint16_t shortFormPosition = NotInShortForm;
    FieldKind kind;
    std::vector<std::string> dependencies;
    int fieldNumber = 0;

    virtual HRESULT RenderFormRow(std::string& out) const = 0;
    virtual HRESULT RenderCustomizeRow(std::string& out, bool& colourFlag) const;
    virtual HRESULT RenderDisketteRow(std::string& out, bool& colourFlag) const;
    virtual bool IsValueField() const = 0;
    virtual HRESULT RenderGroupItem(std::string& out) const;
    virtual HRESULT Read(FormXml& xml);
    virtual void AppendCustomizerArrays(CustomizerLists& lists) const;
    virtual void AppendListEditorData(ListEditorData& data) const;
    virtual HRESULT ApplyCustomization(const PostedValues& posted,
                                       const std::map<std::string, int>& currentVisibility);
    virtual bool IsCustomizable() const;
    virtual HRESULT WriteFormFieldAttributes(FormXml& xml) const;
    /// The children of a group, else none.
    virtual const std::vector<std::unique_ptr<WocFormField>>* Children() const { return nullptr; }

    /// Writes VAL, and with `withDefaults` DEF too.
    HRESULT WriteFormField(FormXml& xml, bool withDefaults) const;

protected:
    HRESULT ReadFormField(FormXml& xml);
    std::string ValPath() const { return "/ROOT/FRM_FLDS/" + name + "/VAL"; }
    std::string DefPath() const { return "/ROOT/FRM_FLDS/" + name + "/DEF"; }
    std::string TitleCell() const;
    /// The order-form row of a field with its title cell: `value` is the content of its value cell.
    void AppendTitledRow(std::string& out, std::string_view value) const;

public:
    std::string DefaultValueRow(const std::string& colour, int size, int maxLength) const;
};

class WocTextField final : public WocFormField {
public:
    WocTextField() : WocFormField(FieldKind::Text) {}
    std::uint16_t size = 0, maxLength = 0;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return true; }
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
    HRESULT RenderCustomizeRow(std::string& out, bool& colourFlag) const override;
};

class WocTextAreaField final : public WocFormField {
public:
    WocTextAreaField() : WocFormField(FieldKind::TextArea) {}
    std::uint16_t rows = 0, columns = 0, maxLength = 255;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return true; }
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
};

class WocStaticTextField final : public WocFormField {
public:
    WocStaticTextField() : WocFormField(FieldKind::StaticText) {}
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return false; }
};

class WocRadioField final : public WocFormField {
public:
    WocRadioField() : WocFormField(FieldKind::Radio) {}
    std::vector<std::string> buttons;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return true; }
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
};

class WocDropListField final : public WocFormField {
public:
    WocDropListField() : WocFormField(FieldKind::DropList) {}
    std::uint16_t optionType = 0;
    std::string listOwner;
    std::int32_t optionsCustom = 0;
    std::string listName;
    std::vector<std::string> options, defaultOptions;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return true; }
    HRESULT RenderGroupItem(std::string& out) const override;
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
    HRESULT ApplyCustomization(const PostedValues& posted,
                               const std::map<std::string, int>& currentVisibility) override;
    HRESULT RenderCustomizeRow(std::string& out, bool& colourFlag) const override;
    void AppendListEditorData(ListEditorData& data) const override;
    bool OwnsEditableList() const { return listOwner == name && optionsCustom == 1; }
};

class WocDivLine final : public WocFormField {
public:
    WocDivLine() : WocFormField(FieldKind::WocDivLine) {}
    std::uint16_t lineType = 0;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return false; }
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
};

class WocCheckBoxField final : public WocFormField {
public:
    WocCheckBoxField() : WocFormField(FieldKind::CheckBox) {}
    std::uint16_t boxType = 0;
    std::vector<std::string> subFields;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return true; }
    HRESULT RenderGroupItem(std::string& out) const override;
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
};

/// The groups that a read of nested groups is inside of. A group that holds one of them would never
/// end: finding one refuses the whole form, while any other child that cannot be made only ends
/// its group's list of children.
struct GroupReading {
    std::vector<std::string> names;
    bool holdsItself = false;
};

class WocGroup final : public WocFormField {
public:
    WocGroup() : WocFormField(FieldKind::Group) {}
    std::vector<std::unique_ptr<WocFormField>> children;
    HRESULT RenderFormRow(std::string& out) const override;
    bool IsValueField() const override { return false; }
    HRESULT Read(FormXml& xml) override;
    HRESULT WriteFormFieldAttributes(FormXml& xml) const override;
    HRESULT ApplyCustomization(const PostedValues& posted,
                               const std::map<std::string, int>& currentVisibility) override;
    bool IsCustomizable() const override;
    HRESULT RenderCustomizeRow(std::string& out, bool& colourFlag) const override;
    HRESULT RenderDisketteRow(std::string& out, bool& colourFlag) const override;
    void AppendCustomizerArrays(CustomizerLists& lists) const override;
    void AppendListEditorData(ListEditorData& data) const override;
    const std::vector<std::unique_ptr<WocFormField>>* Children() const override
    {
        return &children;
    }
    bool OwnCustomizable() const { return WocFormField::IsCustomizable(); }

    /// The groups being read, to refuse a group that contains itself.
    GroupReading* reading = nullptr;
};

/// Makes the field of a kind, empty but for its kind.
std::unique_ptr<WocFormField> MakeFormField(FieldKind kind);

/// Reads TYPE of the entry and makes and reads the field. A field whose other attributes are
/// missing is still made (the failure is traced); no TYPE, an unknown one or a group that holds
/// itself gives a failure and no field. In a group a child without a known TYPE ends the group's
/// children, and the group keeps those read before it.
HRESULT CreateFormField(FormXml& xml, const std::string& name, int fieldNumber,
                        std::unique_ptr<WocFormField>& field, GroupReading* reading = nullptr);

/// The key and focus handlers that every input of the order form and the customizers carries.
inline constexpr std::string_view InputHandlers = "onkeydown=\"OnKeyDown()\" onfocus=\"OnFocus()\"";

/// The background of a customizer row: the rows alternate with `colourFlag`.
inline const char* CustomizerRowColour(bool colourFlag)
{
    return colourFlag ? "ADD8E6" : "ffffff";
}

/// The colour of the title cells, from the chosen scheme (without "#").
void SetTitleCellColor(std::string colour);
const std::string& TitleCellColor();

/// The width of an order field's text in the accounting database: S_FALSE when none holds it.
HRESULT AccountingFieldWidth(int fieldNumber, int& width);

} // namespace orderforms
