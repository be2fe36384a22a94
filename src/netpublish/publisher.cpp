// The single-document road: navigation, a layered document from a drawing file, the send, and
// the page-by-page publication.
#include "netpublish/publisher.h"

#include "netpublish/cals_header.h"
#include "netpublish/error_report.h"
#include "netpublish/errors.h"
#include "netpublish/name_rules.h"
#include "netpublish/navigation_data.h"
#include "netpublish/qlns_navigate.h"
#include "netpublish/resources.h"
#include "netpublish/rzm_info_access.h"
#include "netpublish/rzm_metadata.h"
#include "netpublish/service_values.h"
#include "netpublish/settings.h"
#include "netpublish/temp_files.h"
#include "netpublish/text_helpers.h"
#include "netpublish/upload_sink.h"
#include "netpublishl/netpublishl.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/error_info.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "rzm/library/document_names.h"
#include "rzm/library/make_document.h"
#include "rzm/library/page_pictures.h"

#include <fmt/format.h>

#include <thread>

namespace netpublish {
namespace {

using qlnsclient::IQLNSDocument;
using qlnsclient::IQLNSDocument2;

/// The Description of the second and later pages of a page-by-page publication.
constexpr const char* PageDescription = "p. {}";
constexpr const char* UnsuppliedDescription = "(unsupplied)";
/// What GetRZMInfo tells the navigation about its caller.
constexpr auto CadPlugIn = static_cast<std::int32_t>(CreationApp::CadPlugIn);
/// Neighbours closer than this leave no room between them for a new document.
constexpr std::uint32_t NarrowGap = 1000;
constexpr std::uint32_t SequenceStep = 100000;
/// The result of a publication closes by itself after this long, answering its one button.
constexpr int NoticeTimeoutMs = 15000;
constexpr std::int32_t NoticeAnswer = 1;

std::string WithoutBraces(std::string text)
{
    std::erase(text, '{');
    std::erase(text, '}');
    return text;
}

/// The text of an argument, when it is one.
const std::string* TextArgument(const Variant& value)
{
    return value.GetIf<std::string>();
}

std::string Caption()
{
    return Text(netpubtext::Caption).text;
}

void Warn(const platform::Message& message)
{
    platform::Show(platform::Box{.message = message,
                                 .buttons = platform::Buttons::Ok,
                                 .icon = platform::Icon::Warning,
                                 .caption = Caption()});
}

/// The page's default directory record, before the navigation's choice goes into it.
RzmDirectoryRecord DefaultRecord(const std::string& userName)
{
    RzmDirectoryRecord record;
    record.description = UnsuppliedDescription;
    record.revisionNumber = "";
    record.keepRevisionHistory = 0;
    record.activePage = 0;
    record.author = userName;
    record.redLineFlag = 0;
    record.digitallyCreated = 1;
    record.stampFlag = 0;
    record.ploviScan = 0;
    record.rotationCode = 0;
    record.paperHeight = 0;
    record.paperWidth = 0;
    record.horzUnitsPerInch = DefaultUnitsPerInch;
    record.vertUnitsPerInch = DefaultUnitsPerInch;
    record.alignment = DefaultAlignment;
    record.thumbnailHeight = DefaultThumbnailHeight;
    return record;
}

/// A paper size in pixels as inches. A resolution that the service left at 0 or below counts as
/// the library's own, so that no size becomes infinite.
double Inches(double pixels, std::optional<std::int32_t> unitsPerInch)
{
    const double resolution =
        unitsPerInch && *unitsPerInch > 0 ? *unitsPerInch : DefaultUnitsPerInch;
    return pixels / resolution;
}

/// The republished document's plot preferences into a file, with the record's paper size.
void WritePlotPrefs(IQLNSDocument& document, const RzmDirectoryRecord& record,
                    const std::string& file)
{
    rzm::CRZMPlotPrefs prefs;
    prefs.Values().tag15 = 0;
    prefs.Values().tag16 = Inches(record.paperWidth.value_or(0), record.horzUnitsPerInch);
    prefs.Values().tag17 = Inches(record.paperHeight.value_or(0), record.vertUnitsPerInch);
    const Variant block = Property(document, &IQLNSDocument::get_UserBlock,
                                   Variant(std::string(rzm::PlotPrefsUserBlockName)));
    if (const auto* bytes = block.GetIf<Variant::ByteArray>(); bytes && !bytes->empty()) {
        if (!prefs.SetPlotPrefs(*bytes))
            RaiseComError(platform::E_FAIL);
    }
    if (!prefs.SavePlotPrefsToFile(file))
        RaiseComError(platform::E_FAIL);
}

/// The navigation's choice into the page's description.
void FillKzwRZMInfo(IKzwRZMInfo& info, const PublishContext& context,
                    const RzmDirectoryRecord& record)
{
    static constexpr std::int32_t Degrees[] = {0, 90, 180, 270};
    const std::int32_t code = record.rotationCode.value_or(0);
    PutInfo(info, &IKzwRZMInfo::put_Rotation, Variant(code >= 1 && code <= 3 ? Degrees[code] : 0));
    PutInfo(info, &IKzwRZMInfo::put_PaperHeight, Variant(record.paperHeight.value_or(0)));
    PutInfo(info, &IKzwRZMInfo::put_PaperWidth, Variant(record.paperWidth.value_or(0)));
    PutInfo(info, &IKzwRZMInfo::put_OrigDrawingFilename, Variant(context.sheet));
    PutInfo(info, &IKzwRZMInfo::put_Alignment, Variant(record.alignment.value_or(0)));
    PutInfo(info, &IKzwRZMInfo::put_DrawingGuid, Variant(record.drawingGuid.value_or("")));
    const bool republish = !record.newDocument.value_or(true);
    PutInfo(info, &IKzwRZMInfo::put_IsRepublish, Variant(std::int32_t{republish ? 1 : 0}));
    if (republish)
        CopyQLNSInfoToRZMData(info, context.document.Get());
    PutInfo(info, &IKzwRZMInfo::put_Discipline, Variant(record.discipline.value_or("")));
    PutInfo(info, &IKzwRZMInfo::put_DisciplineGuid, Variant(record.disciplineGuid.value_or("")));
    if (context.containerChosen)
        PutInfo(info, &IKzwRZMInfo::put_ContainerGuid, Variant(record.containerGuid.value_or("")));
    PutInfo(info, &IKzwRZMInfo::put_RZMGuidBefore, context.predecessorGuid);
}

/// A new file in the station's temporary folder named from the base and the current time; two
/// documents made in one millisecond get the next one's name.
std::string NewRzmFileName(const std::string& base)
{
    std::string folder;
    try {
        folder = platform::TempFolder();
        platform::CreateFolders(folder);
    } catch (const platform::Error&) {
        RaiseComError(NETPUB_E_TMP_PATH);
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const auto name = rzm::GenerateRZMFileName(base, platform::UtcNow(), NameRoom);
        if (!name)
            RaiseComError(NETPUB_E_RZMFILENAME);
        const std::string path = CleanFileName(platform::JoinPath(folder, *name));
        try {
            platform::File(path, platform::OpenMode::CreateNew).Close();
            return path;
        } catch (const platform::Error& error) {
            if (error.Code() != EEXIST)
                RaiseComError(NETPUB_E_TMP_PATH);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RaiseComError(NETPUB_E_TMP_PATH);
}

/// Removes a file on the way out unless it is kept.
class FileGuard {
public:
    explicit FileGuard(std::string path = {}) : path_(std::move(path)) {}
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    ~FileGuard() { RemoveTempFile(path_); }
    FileGuard& operator=(FileGuard&& other) noexcept
    {
        std::swap(path_, other.path_);
        return *this;
    }
    const std::string& Path() const { return path_; }
    std::string Keep() { return std::exchange(path_, {}); }

private:
    std::string path_;
};

} // namespace

Publisher::Publisher()
{
    (void)LoadSettings();
}

Publisher::~Publisher()
{
    RemovePageTempFiles();
    SaveSettings(Settings());
}

void Publisher::EnsureSession()
{
    CheckCode(session_.InitConnection(CurrentPublishWindows()));
}

bool Publisher::Navigate(NavigationResult& input, PublishContext& context)
{
    context.Clear();
    PublishWindows* windows = CurrentPublishWindows();
    const NavigationEnd end =
        windows ? windows->RunNavigation(owner_, input, context) : NavigationEnd::NotCreated;
    if (end == NavigationEnd::NotCreated)
        Warn(Text(netpubtext::CannotStartNavigation));
    if (end != NavigationEnd::Ok)
        return false;
    const HRESULT complete = ComMethod("Navigate", [&] {
        if (context.republish && !context.document)
            RaiseComError(NETPUB_E_INVALID_DOCUMENT);
        if (!context.containerChosen)
            RaiseComError(NETPUB_E_INVALID_CONTAINER);
    });
    return platform::Succeeded(complete);
}

Publisher::FirstPage Publisher::MakeRzmInfo(const std::string& drawingGuid,
                                            const std::string& shortFilename,
                                            std::int32_t creationApp)
{
    NavigationResult input{.session = session_.Session(),
                           .filePath = CutText(shortFilename),
                           .drawingGuid = CutText(drawingGuid),
                           .userName = session_.LastUser(),
                           .creationApp = creationApp};
    FirstPage made;
    if (!Navigate(input, made.context))
        RaiseComError(NETPUB_E_ABORTWIZARD);
    RzmDirectoryRecord record = DefaultRecord(session_.LastUser());
    GetRZMInfoFromNavData(made.context, record);
    record.drawingGuid = drawingGuid;

    made.info = NewRzmInfo();
    IKzwRZMInfo& info = *made.info;
    if (IQLNSDocument2* document = made.context.document.Get()) {
        FileGuard plotPrefs(CreateTempFile("PlotPref"));
        PutInfo(info, &IKzwRZMInfo::put_RzmPlotPrefsFilename, Variant(plotPrefs.Path()));
        WritePlotPrefs(*document, record, plotPrefs.Path());
        CreateTempPenSet(record, *document);
        FileGuard pen(record.penSetPath.value_or(""));
        PutInfo(info, &IKzwRZMInfo::put_PenSetFullPath, Variant(pen.Path()));
        PutInfo(info, &IKzwRZMInfo::put_PenSetName, Variant(record.penSetName.value_or("")));
        PutInfo(info, &IKzwRZMInfo::put_PenSetDelete, Variant(std::int32_t{1}));
        FillKzwRZMInfo(info, made.context, record);
        made.tempFiles = {plotPrefs.Keep(), pen.Keep()};
    } else {
        PutInfo(info, &IKzwRZMInfo::put_PenSetDelete, Variant(std::int32_t{0}));
        FillKzwRZMInfo(info, made.context, record);
    }
    record_ = record;
    return made;
}

HRESULT Publisher::GetRZMInfo(const Variant& tarnixGuid, const Variant& shortFilename,
                              Variant* info)
{
    return PublicResult(ComMethod("GetRZMInfo", [&]() -> HRESULT {
        const std::string* file = TextArgument(shortFilename);
        if (!file || file->empty())
            return platform::E_INVALIDARG;
        EnsureSession();
        const std::string* drawing = TextArgument(tarnixGuid);
        FirstPage made =
            MakeRzmInfo(drawing ? WithoutBraces(*drawing) : std::string(), *file, CadPlugIn);
        // The passing files are the caller's now: the plot preferences for WriteRzm, the pen
        // set as PenSetDelete says.
        if (info)
            *info = Variant(made.info.As<platform::IDispatch>());
        return platform::S_OK;
    }));
}

HRESULT Publisher::Back()
{
    const HRESULT result = ComMethod("Back", [&] { EnsureSession(); });
    (void)result; // reported; Back answers success whatever the session does
    return platform::S_OK;
}

HRESULT Publisher::ViewRzm(const Variant& filename, const Variant& rzmInfo)
{
    return ComMethod("ViewRZM", [&]() -> HRESULT {
        EnsureSession();
        const auto info = RequireObject<IKzwRZMInfo>(rzmInfo);
        std::string path;
        CheckCode(filename.ConvertTo(path));
        PublishWindows* windows = CurrentPublishWindows();
        if (!windows)
            return NETPUB_S_CANCELWIZARD;
        // The windows report their own failures.
        return windows->RunPageSettings(owner_, path, info);
    });
}

HRESULT Publisher::SetHWND(std::int32_t window)
{
    owner_ = window;
    SetModuleParentWindow(window);
    return platform::S_OK;
}

std::string Publisher::WriteRzmFile(const std::string& plotPrefsFile,
                                    const std::string& drawingFile, IKzwRZMInfo& info,
                                    std::string target)
{
    FileGuard generated;
    if (target.empty()) {
        const std::string base = record_ ? record_->sheet.value_or("")
                                         : InfoText(info, &IKzwRZMInfo::get_OrigDrawingFilename);
        target = NewRzmFileName(base);
        generated = FileGuard(target);
    }
    rzm::CRZMPlotPrefs prefs;
    if (!plotPrefsFile.empty() && !prefs.ReadPlotPrefsFromFile(plotPrefsFile))
        RaiseComError(NETPUB_E_PLOTPREFSFILE);
    // A page of the multi-page road has no plot preferences: its raster header gives its paper.
    if (plotPrefsFile.empty() && record_) {
        if (CCalsHeaderInfo header; header.Open(drawingFile)) {
            PutInfo(info, &IKzwRZMInfo::put_PaperHeight,
                    Variant(double(header.Lines()) / header.Density()));
            PutInfo(info, &IKzwRZMInfo::put_PaperWidth,
                    Variant(double(header.PixelsPerLine()) / header.Density()));
        }
    }
    InsertDrawingToRZM(prefs, target, drawingFile, info);
    (void)generated.Keep();
    return target;
}

HRESULT Publisher::WriteRzm(const Variant& plotPrefsFilename, const Variant& drawingFilename,
                            const Variant& rzmInfo, Variant* rzmFilename)
{
    return ComMethod("WriteRzm", [&]() -> HRESULT {
        const std::string* prefs = TextArgument(plotPrefsFilename);
        const std::string* drawing = TextArgument(drawingFilename);
        if (!prefs || !drawing)
            return platform::E_INVALIDARG;
        if (!rzmInfo.GetIf<Ptr<platform::IDispatch>>())
            return platform::DISP_E_BADVARTYPE;
        const auto info = RequireObject<IKzwRZMInfo>(rzmInfo);
        const std::string* given = rzmFilename ? TextArgument(*rzmFilename) : nullptr;
        const bool generate = !given || given->empty();
        const std::string written =
            WriteRzmFile(*prefs, *drawing, *info, generate ? std::string() : *given);
        if (generate && rzmFilename)
            *rzmFilename = Variant(written);
        return platform::S_OK;
    });
}

void Publisher::InsertDrawingToRZM(const rzm::CRZMPlotPrefs& prefs, const std::string& target,
                                   const std::string& drawingFile, IKzwRZMInfo& info)
{
    if (record_) {
        SetPaperDefaults({.metric = prefs.Values().tag15 == 1,
                          .width = prefs.Values().tag16,
                          .height = prefs.Values().tag17});
    }
    SetRZMDefaults(info);
    CRZM document(target.c_str(), "", 1);
    if (!document.m_bOpen)
        RaiseComError(NETPUB_E_RZM_ERROR);
    CheckCode(WritePlotPrefsBlock(document, prefs));
    if (record_)
        CheckCode(CopyIntoRZM(document, *record_));
    WriteToCRZM(document, info);
    const std::int32_t rotation = InfoInteger(info, &IKzwRZMInfo::get_Rotation);
    (void)platform::TakeErrorInfo();
    if (!rzm::AddNewDrawingToRZM(document, drawingFile, rotation, false)) {
        const auto records = platform::TakeErrorInfo();
        ShowErrorInfoList(records.Get());
        RaiseComError(NETPUB_E_RZM_ERROR);
    }
    // Turn the page when the drawing lies across the paper; square paper takes it as it is.
    const double paperHeight = InfoDouble(info, &IKzwRZMInfo::get_PaperHeight);
    const double paperWidth = InfoDouble(info, &IKzwRZMInfo::get_PaperWidth);
    const bool landscape = paperWidth >= paperHeight;
    const bool narrow = document.GetDrawingWidth(0) < document.GetDrawingHeight(0);
    if (narrow == landscape) {
        const int degrees = paperWidth == paperHeight ? 0 : 90;
        if (!rzm::RotateRZMDirect(document, degrees, false))
            RaiseComError(NETPUB_E_RZM_ERROR);
    }
    if (InfoInteger(info, &IKzwRZMInfo::get_IsRepublish) != 0)
        WriteToCRZMRepub(document, info);
    if (!document.Close())
        RaiseComError(NETPUB_E_RZM_ERROR);
}

HRESULT Publisher::SendRzm(const Variant& rzmFilename, const Variant& rzmInfo, Variant* rzmGuid)
{
    return PublicResult(SendAndRemove(rzmFilename, rzmInfo, rzmGuid));
}

HRESULT Publisher::SendAndRemove(const Variant& rzmFilename, const Variant& rzmInfo,
                                 Variant* rzmGuid)
{
    const std::string path = TextOf(rzmFilename);
    HRESULT result = ComMethod("SendRzm", [&] {
        EnsureSession();
        const auto info = RequireObject<IKzwRZMInfo>(rzmInfo);
        CheckCode(Send(path, *info, rzmGuid));
    });
    if (!suppressResultBox_)
        ShowResultBox(result);
    // The file is the page calls' temporary document: it goes whatever became of it.
    RemoveTempFile(path);
    return result;
}

HRESULT Publisher::Send(const std::string& path, IKzwRZMInfo& info, Variant* rzmGuid)
{
    return ComMethod("SendRzm", [&] {
        const auto session = session_.Session();
        if (!session)
            RaiseComError(NETPUB_E_BADPTR);
        PublishWindows* windows = CurrentPublishWindows();
        const std::unique_ptr<platform::Progress> progress =
            windows ? windows->OpenUploadProgress(owner_) : nullptr;
        const UploadSinkAdvice advice(session, progress.get());
        // A transfer that the user stopped is a cancel, not a failure of the service.
        const auto checkTransfer = [&](HRESULT result) {
            if (platform::Failed(result) && advice.Cancelled()) {
                (void)platform::TakeErrorInfo();
                RaiseComError(NETPUB_E_ABORTWIZARD);
            }
            Check(result, session);
        };
        if (InfoInteger(info, &IKzwRZMInfo::get_IsRepublish) != 0) {
            checkTransfer(
                session->PutTransferRzm(InfoValue(info, &IKzwRZMInfo::get_RzmGuid), Variant(path)));
        } else {
            Variant guid;
            checkTransfer(session->PutRzm(InfoValue(info, &IKzwRZMInfo::get_ContainerGuid),
                                          InfoValue(info, &IKzwRZMInfo::get_DisciplineGuid),
                                          InfoValue(info, &IKzwRZMInfo::get_RZMGuidBefore),
                                          Variant(path), &guid));
            PutInfo(info, &IKzwRZMInfo::put_RzmGuid, guid);
            if (rzmGuid)
                *rzmGuid = guid;
        }
        AddRZMToQLNSSearchDB(info);
    });
}

void Publisher::AddRZMToQLNSSearchDB(IKzwRZMInfo& info)
{
    const Variant guid = InfoValue(info, &IKzwRZMInfo::get_RzmGuid);
    const Variant file = InfoValue(info, &IKzwRZMInfo::get_OrigDrawingFilename);
    const Variant drawing = InfoValue(info, &IKzwRZMInfo::get_DrawingGuid);
    const std::string prefsFile = InfoText(info, &IKzwRZMInfo::get_RzmPlotPrefsFilename);
    std::string view = "Unknown";
    std::string layout = "Unknown";
    // The plot preferences name the drawing's view (tag 7) and layout (tag 8).
    if (rzm::CRZMPlotPrefs prefs; !prefsFile.empty() && prefs.ReadPlotPrefsFromFile(prefsFile)) {
        view = prefs.Values().tag7;
        layout = prefs.Values().tag8;
    }
    const auto session = session_.Session();
    Check(session->SetRzmSearchCriteria(guid, file, drawing, Variant(layout), Variant(view)),
          session);
}

void Publisher::ShowTimedNotice(const platform::Message& message) const
{
    const TimedButton ok[] = {
        {.result = NoticeAnswer, .label = Text(netpubtext::ResultOk).text, .isDefault = true}};
    if (PublishWindows* windows = CurrentPublishWindows()) {
        (void)windows->ShowTimedBox(owner_, Caption(), message, ok, NoticeTimeoutMs);
        return;
    }
    // Nobody can see it: it answers at once.
    platform::LogInfo(message.text);
}

void Publisher::ShowResultBox(HRESULT result) const
{
    ShowTimedNotice(result == platform::S_OK ? Text(netpubtext::PublishSucceeded)
                                             : Text(netpubtext::PublishFailed));
}

void Publisher::RemovePageTempFiles() noexcept
{
    for (const std::string& file : pageTempFiles_)
        RemoveTempFile(file);
    pageTempFiles_.clear();
}

HRESULT Publisher::FinalCall()
{
    ShowResultBox(publicationResult_);
    savedInfo_.Reset();
    RemovePageTempFiles();
    return publicationResult_;
}

void Publisher::PreparePagePen(IKzwRZMInfo& info, const std::string& filename)
{
    const std::string& folder = Settings().commonFolder;
    const std::string pen =
        folder.empty() ? std::string() : platform::JoinPath(folder, PagePenSetName);
    if (pen.empty() || !platform::CanReadFile(pen))
        RaiseComError(platform::E_FAIL);
    PutInfo(info, &IKzwRZMInfo::put_PenSetFullPath, Variant(pen));
    std::uint64_t ticks = 0;
    if (const auto file = platform::GetFileInfo(filename))
        ticks = platform::ToFileTime(file->modified).ticks;
    PutInfo(info, &IKzwRZMInfo::put_LowDateTime,
            Variant(static_cast<std::int32_t>(ticks & 0xFFFFFFFF)));
    PutInfo(info, &IKzwRZMInfo::put_HighDateTime, Variant(static_cast<std::int32_t>(ticks >> 32)));
}

HRESULT Publisher::PageCall(const Variant& filename, std::int32_t page,
                            const FirstPageMaker& firstPage)
{
    suppressResultBox_ = true;
    const std::string file = TextOf(filename);
    const HRESULT result = ComMethod("SendFileNavigate", [&]() -> HRESULT {
        Ptr<IKzwRZMInfo> info;
        if (page == 1) {
            RemovePageTempFiles();
            savedInfo_.Reset();
            publicationResult_ = platform::S_OK;
            if (file.empty())
                RaiseComError(platform::E_INVALIDARG);
            EnsureSession();
            info = firstPage(file);
        } else {
            info = savedInfo_;
            if (!info || !record_)
                RaiseComError(NETPUB_E_BADPTR);
            // A republished document keeps its single page: nothing goes over it.
            if (InfoInteger(*info, &IKzwRZMInfo::get_IsRepublish) != 0) {
                ShowTimedNotice(Text(netpubtext::NoRepublishOfPages));
                return NETPUB_S_CANCELWIZARD;
            }
            record_->printSequence = record_->printSequence.value_or(0) + 1;
            PutInfo(*info, &IKzwRZMInfo::put_RZMGuidBefore,
                    InfoValue(*info, &IKzwRZMInfo::get_RzmGuid));
            record_->description = fmt::format(PageDescription, page);
            EnsureSession();
        }
        savedInfo_ = info;
        const std::string written = WriteRzmFile({}, file, *info, {});
        Variant guid;
        const HRESULT sent =
            SendAndRemove(Variant(written), Variant(info.As<platform::IDispatch>()), &guid);
        CheckCode(sent);
        return platform::S_OK;
    });
    suppressResultBox_ = false;
    if (platform::Failed(result)) {
        if (platform::Succeeded(publicationResult_))
            publicationResult_ = platform::E_FAIL;
        // Nothing of a failed first page was published: later pages have nothing to follow.
        if (page == 1) {
            savedInfo_.Reset();
            RemovePageTempFiles();
        }
    }
    return PublicResult(result);
}

HRESULT Publisher::SendFileNavigate(const Variant& filename, const Variant& index,
                                    const Variant& app, const Variant& appMajorVersion,
                                    const Variant& appMinorVersion, const Variant& rotation)
{
    const auto page = NumberOf<std::int32_t>(index);
    if (page <= 0)
        return FinalCall();
    return PageCall(filename, page, [&](const std::string& file) {
        const auto creationApp = NumberOf<std::int32_t>(app);
        FirstPage made = MakeRzmInfo({}, file, creationApp);
        pageTempFiles_ = made.tempFiles;
        IKzwRZMInfo& info = *made.info;
        PutInfo(info, &IKzwRZMInfo::put_CreationApp, Variant(creationApp));
        PutInfo(info, &IKzwRZMInfo::put_CreationAppVerMajor,
                Variant(NumberOf<std::int32_t>(appMajorVersion)));
        PutInfo(info, &IKzwRZMInfo::put_CreationAppVerMinor,
                Variant(NumberOf<std::int32_t>(appMinorVersion)));
        PreparePagePen(info, file);
        PutInfo(info, &IKzwRZMInfo::put_Rotation, Variant(NumberOf<std::int32_t>(rotation)));
        const PublishContext& context = made.context;
        if (context.sequenceAfter - context.sequenceBefore < NarrowGap && !context.republish)
            record_->printSequence = context.sequenceBase + SequenceStep;
        return made.info;
    });
}

HRESULT Publisher::SendFileNavigate2(const Variant& filename, const Variant& rzmInfo)
{
    Ptr<IKzwRZMInfo> caller;
    if (const auto* dispatch = rzmInfo.GetIf<Ptr<platform::IDispatch>>())
        caller = dispatch->As<IKzwRZMInfo>();
    else if (const auto* unknown = rzmInfo.GetIf<Ptr<platform::IUnknown>>())
        caller = unknown->As<IKzwRZMInfo>();
    if (!caller)
        return NETPUB_E_BADPTR;
    Variant currentPage;
    if (platform::Failed(caller->get_CurrentPage(&currentPage)))
        return platform::E_FAIL;
    const auto page = NumberOf<std::int32_t>(currentPage);
    if (page <= 0)
        return FinalCall();
    return PageCall(filename, page, [&](const std::string& file) {
        IKzwRZMInfo& from = *caller;
        const std::int32_t creationApp = InfoInteger(from, &IKzwRZMInfo::get_CreationApp);
        FirstPage made = MakeRzmInfo({}, file, creationApp);
        pageTempFiles_ = made.tempFiles;
        IKzwRZMInfo& info = *made.info;
        PutInfo(info, &IKzwRZMInfo::put_CreationApp, Variant(creationApp));
        PutInfo(info, &IKzwRZMInfo::put_CreationAppVerMajor,
                InfoValue(from, &IKzwRZMInfo::get_CreationAppVerMajor));
        PutInfo(info, &IKzwRZMInfo::put_CreationAppVerMinor,
                InfoValue(from, &IKzwRZMInfo::get_CreationAppVerMinor));
        PutInfo(info, &IKzwRZMInfo::put_Rotation, InfoValue(from, &IKzwRZMInfo::get_Rotation));
        PutInfo(info, &IKzwRZMInfo::put_PaperUnits, InfoValue(from, &IKzwRZMInfo::get_PaperUnits));
        PreparePagePen(info, file);
        return made.info;
    });
}

HRESULT Publisher::GetDisciplines(const Variant& containerGuid, Variant* names, Variant* guids)
{
    return ComMethod("GetDisciplines", [&] {
        EnsureSession();
        QLNSNavigate navigator;
        navigator.SetSession(session_.Session());
        Variant list;
        navigator.GetDisciplines(containerGuid, list);
        const auto* elements = list.GetIf<Variant::Array>();
        if (!elements)
            return;
        Variant::Array nameArray(elements->size());
        Variant::Array guidArray(elements->size());
        std::size_t nameCount = 0;
        std::size_t guidCount = 0;
        for (const Variant& element : *elements) {
            const auto discipline = RequireObject<qlnsclient::IQLNSContainer>(element);
            const Variant name = Property(*discipline, &qlnsclient::IQLNSContainer::get_Name);
            const Variant id = Property(*discipline, &qlnsclient::IQLNSContainer::get_ID);
            if (name.GetIf<std::string>())
                nameArray[nameCount++] = name;
            if (id.GetIf<std::string>())
                guidArray[guidCount++] = id;
        }
        if (names)
            *names = Variant(std::move(nameArray));
        if (guids)
            *guids = Variant(std::move(guidArray));
    });
}

} // namespace netpublish
