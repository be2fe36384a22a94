// The publishing operations of one publishing object: the single-document road (navigation,
// a layered document from a drawing, the send, the page-by-page publication) and the batch
// operations (target, disciplines, documents of a container, many documents in one call, the
// print wizard). The COM object forwards each of its methods to one of these; each returns what
// the method returns and lets nothing escape.
#pragma once

#include "netpublish/info_objects.h"
#include "netpublish/navigation_records.h"
#include "netpublish/publish_windows.h"
#include "netpublish/qlns_helper.h"
#include "rzm/pictures/plot_prefs.h"

#include <functional>
#include <vector>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace netpublish {

using platform::Variant;

/// The pen set of the pages that a host publishes one by one, in the common folder.
inline constexpr std::string_view PagePenSetName = "hpglauto.pen";

class Publisher {
public:
    /// Loads the settings record.
    Publisher();
    /// Saves the settings record.
    ~Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // The single-document road.
    HRESULT GetRZMInfo(const Variant& tarnixGuid, const Variant& shortFilename, Variant* info);
    HRESULT SendFileNavigate(const Variant& filename, const Variant& index, const Variant& app,
                             const Variant& appMajorVersion, const Variant& appMinorVersion,
                             const Variant& rotation);
    HRESULT Back();
    HRESULT SetHWND(std::int32_t window);
    HRESULT ViewRzm(const Variant& filename, const Variant& rzmInfo);
    HRESULT WriteRzm(const Variant& plotPrefsFilename, const Variant& drawingFilename,
                     const Variant& rzmInfo, Variant* rzmFilename);
    HRESULT SendRzm(const Variant& rzmFilename, const Variant& rzmInfo, Variant* rzmGuid);
    HRESULT SendFileNavigate2(const Variant& filename, const Variant& rzmInfo);
    HRESULT GetDisciplines(const Variant& containerGuid, Variant* names, Variant* guids);

    // Many documents at once.
    HRESULT SetTarget(const Variant& tarnixGuid, const Variant& shortFilename, Variant* info);
    HRESULT SetHWND2(std::int32_t window);
    HRESULT GetDisciplines2(const Variant& containerGuid, Variant* names, Variant* guids);
    HRESULT AddDiscipline(const Variant& containerGuid, Variant* disciplineName,
                          Variant* disciplineGuid, const Variant& showUi);
    HRESULT GetDocumentList(const Variant& containerGuid, Variant* documents);
    HRESULT GetQLNSInfo(const Variant& containerGuid, Variant* info);
    HRESULT SendMultiRzm(const Variant& rzmInfos, Variant* rzmGuids);

    // The print wizard.
    HRESULT RunPrintWizard(Variant* choice);
    HRESULT SetHWND3(std::int32_t window);
    HRESULT EnableTarget(const Variant& targetType, Variant* success);
    HRESULT SetTitle(const Variant& title);

    std::intptr_t Owner() const { return owner_; }

private:
    /// What one navigation chose, and the description made of it.
    struct FirstPage {
        Ptr<IKzwRZMInfo> info;
        PublishContext context;
        /// The republished document's plot preferences and pen set, as files.
        std::vector<std::string> tempFiles;
    };
    /// How a page call makes the first page's description from the arguments.
    using FirstPageMaker = std::function<Ptr<IKzwRZMInfo>(const std::string& filename)>;

    void EnsureSession();
    /// Runs the navigation; false after a cancel or a choice that is not complete.
    bool Navigate(NavigationResult& input, PublishContext& context);
    FirstPage MakeRzmInfo(const std::string& drawingGuid, const std::string& shortFilename,
                          std::int32_t creationApp);
    std::string WriteRzmFile(const std::string& plotPrefsFile, const std::string& drawingFile,
                             IKzwRZMInfo& info, std::string target);
    void InsertDrawingToRZM(const rzm::CRZMPlotPrefs& prefs, const std::string& target,
                            const std::string& drawingFile, IKzwRZMInfo& info);
    HRESULT Send(const std::string& path, IKzwRZMInfo& info, Variant* rzmGuid);
    /// SendRzm with a cancel still NETPUB_E_ABORTWIZARD, for the page calls.
    HRESULT SendAndRemove(const Variant& rzmFilename, const Variant& rzmInfo, Variant* rzmGuid);
    void AddRZMToQLNSSearchDB(IKzwRZMInfo& info);
    HRESULT PageCall(const Variant& filename, std::int32_t page, const FirstPageMaker& firstPage);
    void PreparePagePen(IKzwRZMInfo& info, const std::string& filename);
    HRESULT FinalCall();
    void AddExtraToTransferRzm(const Variant& containerGuid, const std::string& file);
    void AddGuidsToTransferRzm(const Variant& documentGuid, const std::string& file);
    std::pair<std::size_t, std::string> GetCountStamps(const Variant& documentGuid);
    /// A notice with one button that closes by itself, over the owner window.
    void ShowTimedNotice(const platform::Message& message) const;
    void ShowResultBox(HRESULT result) const;
    void RemovePageTempFiles() noexcept;
    bool HaveWizard();

    QLNSHelper session_;
    std::intptr_t owner_ = 0;
    /// The description of the first page of a page-by-page publication.
    Ptr<IKzwRZMInfo> savedInfo_;
    /// The directory record of the last navigation.
    std::optional<RzmDirectoryRecord> record_;
    bool suppressResultBox_ = false;
    /// The first failure of the publication in hand; a final call without pages reports E_FAIL.
    HRESULT publicationResult_ = platform::E_FAIL;
    /// Files that the first page's navigation made, removed when the page is sent.
    std::vector<std::string> pageTempFiles_;
    std::unique_ptr<PrintWizardWindow> wizard_;
};

} // namespace netpublish
