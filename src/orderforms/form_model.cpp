#include "orderforms/form_model.h"

#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/interfaces.h"
#include "orderforms/language.h"
#include "orderforms/order_data.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

constexpr std::array<std::string_view, 5> SectionNames = {"CONTACT_GRP", "JOB_GRP", "FIN_GRP",
                                                          "OTHER_FIN_GRP", "DRAWING_GRP"};
constexpr std::array<std::string_view, 7> Images = {
    "logobitmap.gif", "logobitmap2.gif", "ss1.gif", "ss2.gif", "ss3.gif", "ss4.gif", "ss5.gif"};

std::string FirstLine(const std::string& path)
{
    try {
        const platform::Bytes bytes = platform::ReadFileHead(path, 512);
        const std::string head(platform::AsText(bytes));
        return head.substr(0, head.find_first_of("\r\n"));
    } catch (...) {
        return {};
    }
}

} // namespace

std::string AsideName(const std::string& path)
{
    std::string aside = path + ".old";
    for (int i = 1; platform::FileExists(aside); ++i)
        aside = fmt::format("{}.old{}", path, i);
    return aside;
}

void WODefaults::SetWorkingDirectory(const std::string& path)
{
    workingDirectory_ = EnsureTrailingBackslash(path);
}

HRESULT WODefaults::StampGuid(FormXml* xml)
{
    const std::string comment =
        fmt::format("<!-- {} -->", platform::Guid::Generate().ToBracedString());
    FormXml& tree = xml ? *xml : xml_;
    if (!tree.Tree().FindTag("/ROOT") && tree.Open("/ROOT") != S_OK)
        return ORDERFORMS_TRACE(E_POINTER);
    TRY(tree.Open("/ROOT/VERSION"));
    tree.WriteText("GUID", comment);
    if (!xml || xml == &xml_)
        guidComment_ = comment;
    return S_OK;
}

HRESULT WODefaults::PrepareWorkingDirectory()
{
    xml_.Tree().Reset();
    const std::string file = FormFile();
    const bool existed = platform::FileExists(file);
    if (existed && !platform::CanReadFile(file)) {
        // A file that is there but cannot be read is the shop's form: fail, and leave it.
        try {
            (void)platform::ReadFileHead(file, 1);
            return ORDERFORMS_TRACE(E_ACCESSDENIED);
        } catch (...) {
            return ORDERFORMS_TRACE(CurrentFailureCode());
        }
    }
    bool fits = false;
    if (existed && xml_.Tree().ProcessXml(file) == S_OK) {
        std::int32_t mode = -1;
        fits =
            xml_.ReadInt("/ROOT/VERSION", "FM", mode) == S_OK && mode == (ShortFormInUse() ? 1 : 0);
    }
    if (!fits)
        return RebuildFile(existed);

    std::string guid;
    if (xml_.ReadText("/ROOT/VERSION", "GUID", guid) != S_OK) {
        TRY(WriteDefaultFile(file));
    } else {
        std::uint16_t number = 0;
        TRY(xml_.ReadWord("/ROOT/VERSION", "NUM", number));
        if (number > 1)
            return ORDERFORMS_TRACE(E_NEWER_FORM_FILE);
    }
    TRY(LoadOrderForm());
    // A page of this form that an earlier build of the library wrote holds that build's script:
    // both pages are made every time, and WritePage replaces only a page that differs. A page of
    // this form that cannot be replaced, as in a folder that the station may only read, still
    // serves the form.
    const auto ofThisForm = [&](std::string_view page) {
        return FirstLine(workingDirectory_ + std::string(page)) == guidComment_;
    };
    const bool formPageOfThisForm = ofThisForm("ORDERFORM.HTML");
    const bool receiptPageOfThisForm = ofThisForm("ORDERRECEIPT.HTML");
    if (const HRESULT result = WriteOrderFormPage(false, false);
        Failed(result) && !formPageOfThisForm)
        return ORDERFORMS_TRACE(result);
    if (!formPageOfThisForm)
        TRY(WriteTransferFiles());
    if (const HRESULT result = WriteReceiptPage(); Failed(result) && !receiptPageOfThisForm)
        return ORDERFORMS_TRACE(result);
    return CopyImages();
}

HRESULT WODefaults::RebuildFile(bool existed)
{
    const std::string file = FormFile();
    xml_.Tree().Reset();
    if (existed) {
        // The shop's form and transfer settings are kept aside, never over an earlier copy.
        const std::string aside = AsideName(file);
        TRY(CopyFileResult(file, aside, platform::IfExists::Fail));
        if (DbgLog* log = TraceLog())
            log->WriteLine("The work-order form " + file + " was rebuilt; the old one is " + aside);
    }
    TRY(WriteDefaultFile(file));
    TRY(LoadOrderForm());
    TRY(WriteOrderFormPage(false, false));
    TRY(WriteReceiptPage());
    if (existed)
        TRY(WriteTransferFiles());
    return CopyImages();
}

HRESULT WODefaults::WriteDefaultFile(const std::string& file)
{
    TRY(xml_.Tree().CreateFileA(file));
    TRY(WriteDefaultForm(xml_));
    xml_.Tree().Reset();
    if (xml_.Tree().ProcessXml(file) != S_OK)
        return ORDERFORMS_TRACE(E_FAIL);
    return S_OK;
}

std::string WODefaults::PageStart(std::string_view title) const
{
    return fmt::format("{}\n<HTML>\n<HEAD>\n<META charset=\"windows-1252\">\n<TITLE>{}</TITLE>\n",
                       guidComment_, title);
}

HRESULT WODefaults::WritePage(std::string_view name, const std::string& page) const
{
    const std::string path = workingDirectory_ + std::string(name);
    const std::string bytes = platform::ToWindows1252(page);
    try {
        if (platform::FileExists(path) && platform::ReadTextFile(path) == bytes)
            return S_OK;
    } catch (...) {
        // A page that cannot be read is written anew.
    }
    return WriteStringResult(path, bytes);
}

HRESULT WODefaults::CopyImages()
{
    for (const std::string_view image : Images) {
        const std::string target = workingDirectory_ + std::string(image);
        if (platform::FileExists(target))
            continue;
        const std::string source = platform::JoinPath(LibraryFolder(), image);
        if (image != "logobitmap.gif" && platform::SamePath(source, target))
            continue;
        TRY(CopyFileResult(source, target));
    }
    return S_OK;
}

HRESULT WODefaults::LoadOrderForm()
{
    loaded_ = false;
    TRY(xml_.ReadText("/ROOT/VERSION", "GUID", guidComment_));
    fields_.clear();
    fields_.resize(FieldCount);
    shortFields_.assign(ShortFieldCount, nullptr);
    for (int number = 0; number < FieldCount; ++number) {
        std::unique_ptr<WocFormField> field;
        TRY(CreateFormField(xml_, std::string(OrderFieldNames[number]), number, field));
        const std::uint16_t position = field->shortFormPosition;
        if (position != NotInShortForm) {
            if (position >= ShortFieldCount || shortFields_[position])
                return ORDERFORMS_TRACE(E_INVALIDARG);
            shortFields_[position] = field.get();
        }
        fields_[number] = std::move(field);
    }
    if (std::ranges::find(shortFields_, nullptr) != shortFields_.end())
        return ORDERFORMS_TRACE(E_INVALIDARG);

    sections_.assign(SectionCount, {});
    std::array<bool, SectionCount> filled{};
    for (const std::string_view name : SectionNames) {
        WocReceiptGroup section;
        section.name = name;
        TRY(section.Read(xml_));
        if (section.index >= SectionCount || filled[section.index])
            return ORDERFORMS_TRACE(E_INVALIDARG);
        filled[section.index] = true;
        sections_[section.index] = std::move(section);
    }
    shortSection_ = {};
    shortSection_.name = "FM_GRP";
    TRY(shortSection_.Read(xml_));
    TRY(shop_.Read(xml_));
    TRY(colors_.Read(xml_));
    TRY(transfer_.Read(xml_));
    for (WocFormField* field : CurrentFields()) {
        if (field->fieldNumber == 6 || field->fieldNumber == 36)
            field->visibleCustom = 1;
    }
    loaded_ = true;
    return S_OK;
}

std::vector<WocFormField*> WODefaults::CurrentFields() const
{
    if (ShortFormInUse())
        return shortFields_;
    std::vector<WocFormField*> fields;
    for (const auto& field : fields_)
        fields.push_back(field.get());
    return fields;
}

std::vector<const WocReceiptGroup*> WODefaults::CurrentSections() const
{
    std::vector<const WocReceiptGroup*> sections;
    if (ShortFormInUse()) {
        sections.push_back(&shortSection_);
        sections.push_back(&sections_[4]);
    } else {
        for (const WocReceiptGroup& section : sections_)
            sections.push_back(&section);
    }
    return sections;
}

WocFormField* WODefaults::Field(int number) const
{
    return number >= 0 && number < static_cast<int>(fields_.size()) ? fields_[number].get()
                                                                    : nullptr;
}

HRESULT WODefaults::SaveOwnTree()
{
    TRY(xml_.Tree().SaveAs(FormFile()));
    // The saved tree still reads from the old file's view; load the new one for the next step.
    xml_.Tree().Reset();
    if (xml_.Tree().ProcessXml(FormFile()) != S_OK)
        return ORDERFORMS_TRACE(E_FAIL);
    return S_OK;
}

HRESULT WODefaults::WriteWorkOrderInfo(const std::string* directory)
{
    FormXml fresh;
    FormXml& xml = directory ? fresh : xml_;
    if (directory) {
        TRY(fresh.Tree().CreateFileA(EnsureTrailingBackslash(*directory) + "WOINFO.XML"));
        TRY(WriteDefaultForm(fresh));
        fresh.Tree().Reset();
        if (fresh.Tree().ProcessXml(EnsureTrailingBackslash(*directory) + "WOINFO.XML") != S_OK)
            return ORDERFORMS_TRACE(E_FAIL);
    }
    TRY(xml.Open("/ROOT/VERSION"));
    xml.WriteText("GUID", guidComment_);
    xml.WriteWord("NUM", 1);
    xml.WriteInt("FM", ShortFormInUse() ? 1 : 0);
    for (const auto& field : fields_)
        TRY(field->WriteFormField(xml, false));
    if (ShortFormInUse()) {
        for (const WocReceiptGroup& section : sections_)
            TRY(section.Write(xml, false));
        TRY(shortSection_.Write(xml, false));
    } else {
        TRY(shortSection_.Write(xml, false));
        for (const WocReceiptGroup& section : sections_)
            TRY(section.Write(xml, false));
    }
    TRY(colors_.Write(xml, false));
    TRY(shop_.Write(xml, false));
    TRY(transfer_.Write(xml, false));
    if (directory) {
        TRY(fresh.Tree().SaveAs(EnsureTrailingBackslash(*directory) + "WOINFO.XML"));
        return S_OK;
    }
    return SaveOwnTree();
}

HRESULT WODefaults::WriteTransferSettings()
{
    TRY(transfer_.Write(xml_, false));
    return SaveOwnTree();
}

HRESULT WODefaults::FillJobDefaults(IKzwVuJobInfo& jobInfo)
{
    for (WocFormField* field : CurrentFields()) {
        if (!field->IsValueField() || !field->visible)
            continue;
        const auto jobField = JobFieldOfPostedName(field->name + "_VAL");
        if (!jobField)
            continue;
        TRY(FieldValueToJobInfo(field->name + "_VAL", field->value, jobInfo));
    }
    return S_OK;
}

HRESULT WODefaults::StorePostedValue(const std::string& name, const std::string& value)
{
    posted_[name] = value;
    return S_OK;
}

HRESULT WODefaults::ApplyPostedValues()
{
    std::map<std::string, int> visibility;
    for (const auto& field : fields_) {
        visibility[field->name] = field->visible;
        if (const auto* children = field->Children()) {
            for (const auto& child : *children)
                visibility[child->name] = child->visible;
        }
    }
    // The transfer settings are checked first, so that a refused value changes nothing.
    TRY(transfer_.ApplyCustomization(posted_));
    for (WocFormField* field : CurrentFields())
        TRY(field->ApplyCustomization(posted_, visibility));
    if (ShortFormInUse()) {
        shortSection_.ApplyCustomization(posted_);
        sections_[4].ApplyCustomization(posted_);
    } else {
        for (WocReceiptGroup& section : sections_)
            section.ApplyCustomization(posted_);
    }
    TRY(shop_.ApplyCustomization(posted_, CurrentWorkingDirectory().empty()
                                              ? workingDirectory_
                                              : CurrentWorkingDirectory()));
    colors_.ApplyCustomization(posted_);
    return S_OK;
}

namespace {

void AppendPreviewField(const WocFormField& field, const std::string& sample, const std::string& no,
                        ItemList& items)
{
    if (field.IsValueField()) {
        if (!field.value.empty())
            items.AddRaw("\"" + ScriptEscape(field.value) + "\"");
        else if (field.kind == FieldKind::CheckBox)
            items.AddRaw("'" + ScriptEscape(no) + "'");
        else if (field.blank)
            items.AddRaw("''");
        else
            items.AddRaw("'" + sample + "'");
    } else if (const auto* children = field.Children()) {
        for (const auto& child : *children)
            AppendPreviewField(*child, sample, no, items);
    }
}

} // namespace

HRESULT WODefaults::WritePreviewData(bool diskette)
{
    std::string sample, destination, no;
    TRY(LoadStringResult(sample, 101));
    TRY(LoadStringResult(destination, 102));
    TRY(LoadStringResult(no, 123));
    sample = ScriptEscape(sample);
    std::string folder = CurrentDataDirectory();
    if (folder.empty())
        folder = workingDirectory_;
    const std::string file = folder + (diskette ? "DCPREV.DAT" : "PREVIEW.DAT");
    ItemList items;
    for (const WocFormField* field : CurrentFields())
        AppendPreviewField(*field, sample, no, items);
    DataFileWriter data;
    data.Block("WORK_ORDER_DATA", items.Text());
    data.Block("JOB_DESTINATION", HtmlEscape(destination));
    data.Block("HAS_BEEN_EDITED", "true");
    return WriteStringResult(file, platform::ToWindows1252(data.Text()));
}

} // namespace orderforms
