// The whole order form of one working directory (WODefaults): its fields, receipt and settings,
// the file WOINFO.XML that holds them, and the pages made from them.
#pragma once

#include "orderforms/receipt_model.h"

#include <memory>

namespace orderforms {

struct IKzwVuJobInfo;

inline constexpr int FieldCount = 73;
inline constexpr int ShortFieldCount = 6;
inline constexpr int SectionCount = 5;

/// The order-field names, numbered 0 to 77 (73 to 77 name receipt sections).
extern const std::array<std::string_view, 78> OrderFieldNames;

class WODefaults {
public:
    /// Appends a backslash when the path has two characters or more and ends in none.
    void SetWorkingDirectory(const std::string& path);
    const std::string& WorkingDirectory() const { return workingDirectory_; }

    /// Makes WOINFO.XML, the model and the pages ready, rebuilding what is missing or of the
    /// other form mode. An unreadable file fails the call and stays; a rebuilt one is kept aside.
    HRESULT PrepareWorkingDirectory();
    HRESULT LoadOrderForm();
    bool IsLoaded() const { return loaded_; }

    /// The complete default form into the tree, saved to its file.
    HRESULT WriteDefaultForm(FormXml& xml);
    HRESULT StampGuid(FormXml* xml);
    /// Into `directory` + WOINFO.XML, or over the own file without one.
    HRESULT WriteWorkOrderInfo(const std::string* directory);
    HRESULT WriteTransferSettings();
    HRESULT WriteTransferFiles();

    HRESULT WriteOrderFormPage(bool preview, bool diskette);
    HRESULT WriteReceiptPage();
    HRESULT WriteFormCustomizerPage();
    HRESULT WriteDisketteCustomizerPage();

    HRESULT FillJobDefaults(IKzwVuJobInfo& jobInfo);
    /// Starts a new post: the values of an earlier one are forgotten.
    void ClearPostedValues() { posted_.clear(); }
    HRESULT StorePostedValue(const std::string& name, const std::string& value);
    HRESULT ApplyPostedValues();
    HRESULT WritePreviewData(bool diskette);

    /// The current field list: all 73, or the six of the short form.
    std::vector<WocFormField*> CurrentFields() const;
    std::vector<const WocReceiptGroup*> CurrentSections() const;
    WocFormField* Field(int number) const;
    WocPqzInfo& Transfer() { return transfer_; }
    WocPloviInfo& Shop() { return shop_; }
    WocColors& Colours() { return colors_; }

private:
    HRESULT RebuildFile(bool existed);
    /// Writes the built-in form to the file and reads it back.
    HRESULT WriteDefaultFile(const std::string& file);
    HRESULT SaveOwnTree();
    HRESULT CopyImages();
    std::string FormFile() const { return workingDirectory_ + "WOINFO.XML"; }
    /// A page's first lines up to its title: the form's GUID comment, by which a page of another
    /// form is known, and the character set in which WritePage stores it.
    std::string PageStart(std::string_view title) const;
    /// Stores a page in the working directory, in Windows-1252; one that holds it already stays.
    HRESULT WritePage(std::string_view name, const std::string& page) const;

    std::string workingDirectory_;
    FormXml xml_;
    std::string guidComment_;
    std::vector<std::unique_ptr<WocFormField>> fields_;
    std::vector<WocFormField*> shortFields_;
    std::vector<WocReceiptGroup> sections_;
    WocReceiptGroup shortSection_;
    WocColors colors_;
    WocPloviInfo shop_;
    WocPqzInfo transfer_;
    PostedValues posted_;
    bool loaded_ = false;
};

/// Puts a posted value ("COMPANY_VAL") into its property; other names change nothing.
HRESULT FieldValueToJobInfo(const std::string& name, const std::string& value,
                            IKzwVuJobInfo& jobInfo);

/// The path under which a rebuilt form file is kept: "WOINFO.XML.old", then ".old1"...
std::string AsideName(const std::string& path);

} // namespace orderforms
