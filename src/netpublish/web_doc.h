// The web document object: an outside program publishes a printed document as a small-format
// document, a PDF with its description, page image by page image or as a finished PDF file.
#pragma once

#include "netpublish/navigation_records.h"
#include "netpublish/publish_interfaces.h"
#include "netpublish/qlns_helper.h"
#include "netpublish/web_doc_description.h"

#include <optional>
#include <string>
#include <vector>

namespace netpublish {

inline constexpr platform::Guid IID_IKzwWebDoc =
    platform::Guid::Of("{C88FA537-0ACE-47EC-A1B1-DDAF13326B11}");

struct IKzwWebDoc : platform::IDispatch {
    static constexpr platform::Guid Iid = IID_IKzwWebDoc;
    using Base = platform::IDispatch;
    /// Page 1 logs in and navigates, 2.. collect, 0 composes and sends, a negative page abandons.
    virtual HRESULT SendWebDoc(const Variant& filename, const Variant& page) = 0;
    virtual HRESULT MetaGet(const Variant& propName, Variant* value) = 0;
    virtual HRESULT MetaPut(const Variant& propName, const Variant& value) = 0;
    /// S_FALSE for a name that is not known, or not readable.
    virtual HRESULT MetaStrGet(const std::string& propName, Variant* value) = 0;
    virtual HRESULT MetaStrPut(const std::string& propName, const Variant& value) = 0;
    /// VT_BOOL: true for a small-format document.
    virtual HRESULT PublishChoice(Variant* sfdPublish) = 0;
    virtual HRESULT SendPdfDoc(const Variant& filename) = 0;
};

class KzwWebDoc final : public platform::Object<IKzwWebDoc> {
public:
    /// Loads the settings record.
    KzwWebDoc();
    /// Saves the settings record.
    ~KzwWebDoc() override;

    HRESULT SendWebDoc(const Variant& filename, const Variant& page) override;
    HRESULT MetaGet(const Variant& propName, Variant* value) override;
    HRESULT MetaPut(const Variant& propName, const Variant& value) override;
    HRESULT MetaStrGet(const std::string& propName, Variant* value) override;
    HRESULT MetaStrPut(const std::string& propName, const Variant& value) override;
    HRESULT PublishChoice(Variant* sfdPublish) override;
    HRESULT SendPdfDoc(const Variant& filename) override;

private:
    /// The metadata held as text and as numbers, by their names; a get and a put share them, so
    /// that the two keep to one set of names.
    template <class Doc>
    static auto MetaTexts(Doc& doc);
    template <class Doc>
    static auto MetaNumbers(Doc& doc);
    HRESULT WebDocNavigate();
    void CopyNavigation();
    HRESULT PageCall(const std::string& filename, std::int16_t page);
    HRESULT EndDoc();
    HRESULT CreatePDF();
    HRESULT SendDoc();
    HRESULT PdfCall(const std::string& filename);
    void ReadPdf(const std::string& filename);
    bool CheckSfdExists(const std::string& name);
    WebDocDescription Description() const;

    HRESULT lastResult_ = platform::S_OK;
    std::int32_t unitType_ = 0;
    std::int32_t creationApp_ = 1;
    std::int32_t creationAppVerMajor_ = 0;
    std::int32_t creationAppVerMinor_ = 0;
    std::int32_t totalPages_ = 0;
    std::int32_t currentPage_ = 0;
    std::int32_t lowDateTime_ = 0;
    std::int32_t highDateTime_ = 0;
    std::uint32_t mediaHorzDpi_ = 0;
    std::uint32_t mediaVertDpi_ = 0;
    std::uint32_t pixelWidth_ = 0;
    std::uint32_t pixelHeight_ = 0;
    std::uint32_t printSequence_ = 0;
    /// The page size and resolutions as the caller last put them: each document of the page road
    /// starts from these, whatever a PDF sent before read.
    struct {
        std::uint32_t pixelWidth = 0;
        std::uint32_t pixelHeight = 0;
        std::uint32_t mediaHorzDpi = 0;
        std::uint32_t mediaVertDpi = 0;
    } putSizes_;
    std::string containerGuid_;
    std::string author_;
    std::string guid_;
    Variant sfdGuid_;
    std::string sheetName_;
    std::string description_;
    std::string revisionNumber_;
    std::string pdfPath_;
    std::vector<std::string> pageFiles_;
    QLNSHelper session_;
    PublishContext target_;
    std::optional<NavigationResult> navigation_;
    bool navigated_ = false;
    bool navigationFailed_ = false;
    /// A page 1 came since the last closing call: there is a document to close.
    bool documentOpen_ = false;
};

} // namespace netpublish
