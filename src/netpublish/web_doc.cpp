// The page road composes the collected page images into a PDF and sends it once; the PDF road
// sends finished PDF files, the first after a navigation, each after the question whether it may
// replace a document of the same name.
#include "netpublish/web_doc.h"

#include "netpublish/com_boundary.h"
#include "netpublish/error_report.h"
#include "netpublish/errors.h"
#include "netpublish/pdf_interfaces.h"
#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublish/settings.h"
#include "netpublish/temp_files.h"
#include "netpublish/text_helpers.h"
#include "netpublish/upload_sink.h"
#include "netpublish/web_doc_windows.h"
#include "netpublishl/netpublishl.h"
#include "platform/class_table.h"
#include "platform/clock.h"
#include "platform/error_info.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "qlnsclient/document_interfaces.h"
#include "rzm/library/document_names.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

namespace netpublish {
namespace {

using platform::Ptr;
using platform::S_OK;

constexpr int BoxTimeoutMs = 15000;
constexpr const char* NavigationFailedText = "Connect To Wuq Tessary failed.";
constexpr const char* CreatingPdfText = "Creating PDF...";
constexpr std::int32_t AnswerOk = 1;
constexpr std::int32_t AnswerCancel = 2;
constexpr std::int32_t AnswerYes = 6;
constexpr std::int32_t AnswerNo = 7;

std::string Caption()
{
    return Text(netpubtext::Caption).text;
}

std::string TextOfVariant(const Variant& value)
{
    std::string text;
    return platform::Succeeded(value.ConvertTo(text)) ? text : std::string();
}

/// A timed box through the installed windows; without them it answers its default at once.
std::int32_t AskTimed(const std::string& text, std::span<const TimedChoice> buttons)
{
    if (WebDocWindows* windows = CurrentWebDocWindows())
        return windows->AskTimed(Caption(), text, BoxTimeoutMs, buttons);
    for (const TimedChoice& button : buttons) {
        if (button.isDefault)
            return button.result;
    }
    return 0;
}

/// The name of the temporary PDF: the container library's document name from "Spec" and the
/// current time, with the extension PDF, created exclusively in the station's temporary folder.
std::string NewPdfFile()
{
    const auto name = rzm::GenerateRZMFileName("Spec", platform::LocalNow(), NameRoom);
    if (!name)
        RaiseComError(NETPUB_E_RZMFILENAME);
    std::string pdf = *name;
    if (pdf.size() > 4)
        pdf = platform::WithExtension(pdf, ".PDF");
    return CreateNamedTempFile(pdf, "Spec.PDF");
}

/// Watches a progress window and remembers whether the user cancelled in it.
class WatchedProgress final : public platform::Progress {
public:
    explicit WatchedProgress(std::unique_ptr<platform::Progress> window)
        : window_(std::move(window))
    {}
    bool Report(const platform::ProgressState& state) override
    {
        if (window_ && !window_->Report(state))
            cancelled_ = true;
        return !cancelled_;
    }
    platform::Progress* Get() { return window_ ? this : nullptr; }
    bool Cancelled() const { return cancelled_; }

private:
    std::unique_ptr<platform::Progress> window_;
    bool cancelled_ = false;
};

/// The composer's events into the step progress window.
class PdfProgressSink final : public platform::Object<IPdfComposerEvents> {
public:
    explicit PdfProgressSink(WatchedProgress& progress) : progress_(progress) {}
    HRESULT Started() override { return S_OK; }
    HRESULT Progress(std::int32_t current, std::int32_t total) override
    {
        const platform::ProgressState state{
            .totalDone = static_cast<std::uint64_t>(std::max(current, 0)),
            .totalSize = static_cast<std::uint64_t>(std::max(total, 0))};
        return progress_.Report(state) ? S_OK : platform::E_FAIL;
    }

private:
    WatchedProgress& progress_;
};

/// Advises the sink on the composer for as long as it lives.
class ComposerAdvice {
public:
    ComposerAdvice(const Ptr<IPdfComposer>& composer, platform::IUnknown* sink)
    {
        const auto container = composer.As<qlnsclient::IConnectionPointContainer>();
        if (!container ||
            platform::Failed(
                container->FindConnectionPoint(IPdfComposerEvents::Iid, point_.Put())) ||
            !point_)
            return;
        if (platform::Failed(point_->Advise(sink, &cookie_)))
            point_.Reset();
    }
    ~ComposerAdvice()
    {
        if (point_)
            (void)point_->Unadvise(cookie_);
    }
    ComposerAdvice(const ComposerAdvice&) = delete;
    ComposerAdvice& operator=(const ComposerAdvice&) = delete;

private:
    Ptr<qlnsclient::IConnectionPoint> point_;
    std::uint32_t cookie_ = 0;
};

template <class I>
Ptr<I> Create(const platform::Guid& clsid)
{
    Ptr<I> object;
    CheckCode(platform::CreateInstance(clsid, object));
    if (!object)
        RaiseComError(platform::E_NOINTERFACE);
    return object;
}

template <class T>
T NumberOr(const Variant& value, T fallback)
{
    T number{};
    return platform::Succeeded(value.ConvertTo(number)) ? number : fallback;
}

/// Copies a put's value into a field, which keeps its value when the conversion fails.
template <class T>
void PutNumber(const Variant& value, T& field)
{
    std::int32_t number = 0;
    if (platform::Succeeded(value.ConvertTo(number)))
        field = static_cast<T>(number);
}

/// The pages of a PDF as the reader counts them; none when it cannot tell.
std::optional<std::int32_t> PdfPageCount(const std::string& path)
{
    Ptr<IPdfInfoReader> reader;
    Variant count;
    if (platform::Failed(platform::CreateInstance(CLSID_PdfInfoReader, reader)) || !reader ||
        platform::Failed(reader->Open(path)) || platform::Failed(reader->GetPageCount(&count)))
        return std::nullopt;
    const auto pages = NumberOr<std::int32_t>(count, 0);
    return pages > 0 ? std::optional(pages) : std::nullopt;
}

void PutText(const Variant& value, std::string& field)
{
    std::string text;
    if (platform::Succeeded(value.ConvertTo(text)))
        field = std::move(text);
}

} // namespace

KzwWebDoc::KzwWebDoc()
{
    (void)LoadSettings();
    target_.Clear();
}

KzwWebDoc::~KzwWebDoc()
{
    navigation_.reset();
    SaveSettings(Settings());
}

HRESULT KzwWebDoc::WebDocNavigate()
{
    return ComMethod("WebDocNavigate", [&]() -> HRESULT {
        const HRESULT connected = session_.InitConnection(CurrentPublishWindows());
        if (platform::Failed(connected))
            return connected;
        const platform::SystemTime today = platform::LocalNow();
        navigation_ = NavigationResult{
            .session = session_.Session(),
            .filePath = fmt::format("Spec {:02}-{:02}-{:02}", today.month, today.day, today.year),
            .userName = session_.LastUser(),
            .creationApp = creationApp_};
        target_.Clear();
        WebDocWindows* windows = CurrentWebDocWindows();
        const NavigationEnd end = windows
                                      ? windows->RunSpecificationNavigation(*navigation_, target_)
                                      : NavigationEnd::NotCreated;
        switch (end) {
        case NavigationEnd::NotCreated:
            platform::Show(platform::Box{.message = {0, NavigationFailedText},
                                         .buttons = platform::Buttons::Ok,
                                         .icon = platform::Icon::Warning,
                                         .caption = Caption()});
            return NETPUB_E_ABORTWIZARD;
        case NavigationEnd::Ok: return target_.containerChosen ? S_OK : NETPUB_E_INVALID_CONTAINER;
        default: return NETPUB_E_ABORTWIZARD;
        }
    });
}

void KzwWebDoc::CopyNavigation()
{
    containerGuid_ = TextOfVariant(target_.containerGuid);
    guid_ = target_.republish ? TextOfVariant(target_.documentGuid) : std::string();
    author_ = navigation_ ? navigation_->userName : std::string();
    description_ = CutText(target_.description);
    sheetName_ = CutText(target_.sheet);
    revisionNumber_ = CutText(target_.revision);
    printSequence_ = target_.printSequence;
}

WebDocDescription KzwWebDoc::Description() const
{
    WebDocDescription d{.pdfPath = pdfPath_,
                        .sheetName = sheetName_,
                        .description = description_,
                        .totalPages = totalPages_,
                        .author = author_,
                        .printSequence = printSequence_,
                        .revisionNumber = revisionNumber_,
                        .pixelWidth = pixelWidth_,
                        .pixelHeight = pixelHeight_,
                        .mediaHorzDpi = mediaHorzDpi_,
                        .mediaVertDpi = mediaVertDpi_,
                        .unitType = unitType_,
                        .creationApp = creationApp_,
                        .creationAppVerMajor = creationAppVerMajor_,
                        .creationAppVerMinor = creationAppVerMinor_,
                        .containerGuid = containerGuid_};
    if (target_.republish)
        d.guid = guid_;
    return d;
}

HRESULT KzwWebDoc::SendWebDoc(const Variant& filename, const Variant& page)
{
    const auto* number = page.GetIf<std::int16_t>();
    const auto* file = filename.GetIf<std::string>();
    HRESULT result = S_OK;
    if (!number)
        result = NETPUB_E_BAD_PARAM;
    else if (!file || file->empty())
        result = NETPUB_E_INVALID_DOCUMENT;
    else {
        // What the road answers stands; only a cancel that it raised becomes the public one.
        bool raised = true;
        result = ComMethod("SendWebDoc", [&] {
            const HRESULT answer = PageCall(*file, *number);
            raised = false;
            return answer;
        });
        if (raised)
            result = PublicResult(result);
    }
    lastResult_ = result;
    return result;
}

HRESULT KzwWebDoc::PageCall(const std::string& filename, std::int16_t page)
{
    HRESULT result = S_OK;
    if (page == 1) {
        // A new document: nothing of the one before stays with it.
        navigationFailed_ = false;
        documentOpen_ = true;
        totalPages_ = 0;
        currentPage_ = 0;
        pageFiles_.clear();
        // The sizes of a PDF sent before describe that file only.
        pixelWidth_ = putSizes_.pixelWidth;
        pixelHeight_ = putSizes_.pixelHeight;
        mediaHorzDpi_ = putSizes_.mediaHorzDpi;
        mediaVertDpi_ = putSizes_.mediaVertDpi;
        if (platform::Failed(WebDocNavigate())) {
            navigationFailed_ = true;
            return NETPUB_E_ABORTWIZARD;
        }
        CopyNavigation();
    }
    if (page == 0 && !documentOpen_)
        return NETPUB_E_BAD_PARAM;
    if (navigationFailed_) {
        if (page <= 0)
            documentOpen_ = false;
        return result;
    }
    if (page > 0) {
        if (std::abs(page - currentPage_) > 1)
            return NETPUB_E_BAD_PARAM;
        ++totalPages_;
        currentPage_ = page;
        pageFiles_.push_back(filename);
        return result;
    }
    documentOpen_ = false;
    if (page < 0)
        return NETPUB_S_CANCELWIZARD;
    return EndDoc();
}

HRESULT KzwWebDoc::EndDoc()
{
    return PublicResult(ComMethod("EndDoc", [&]() -> HRESULT {
        pdfPath_ = NewPdfFile();
        struct RemoveAfter {
            std::string path;
            ~RemoveAfter() { RemoveTempFile(path); }
        } const removeAfter{pdfPath_};
        const HRESULT composed = CreatePDF();
        if (composed == NETPUB_E_ABORTWIZARD)
            return composed;
        if (composed != S_OK)
            return platform::E_FAIL;
        // The description counts the PDF's pages: one page file may hold several.
        if (const std::optional<std::int32_t> pages = PdfPageCount(pdfPath_))
            totalPages_ = *pages;
        return SendDoc();
    }));
}

HRESULT KzwWebDoc::CreatePDF()
{
    return ComMethod("CreatePDF", [&]() -> HRESULT {
        Variant::Array files;
        files.reserve(pageFiles_.size());
        for (const std::string& file : pageFiles_)
            files.emplace_back(file);
        const auto composer = Create<IPdfComposer>(CLSID_PdfComposer);
        PublishWindows* windows = CurrentPublishWindows();
        WatchedProgress progress(windows ? windows->OpenStepProgress(0, CreatingPdfText) : nullptr);
        const auto sink = platform::MakeObject<PdfProgressSink>(progress);
        const ComposerAdvice advice(composer, sink.Get());
        (void)platform::TakeErrorInfo();
        const HRESULT composed =
            composer->ComposePdf(Variant(std::move(files)), pdfPath_, Variant(true));
        if (progress.Cancelled())
            return NETPUB_E_ABORTWIZARD;
        if (platform::Failed(composed)) {
            const auto info = platform::TakeErrorInfo();
            ShowContextError("CreatePDF", composed, info.Get());
            return platform::E_FAIL;
        }
        return composed;
    });
}

HRESULT KzwWebDoc::SendDoc()
{
    return ComMethod("SendDoc", [&] {
        const std::string xml = SmallFormatDocXml(Description());
        const auto session = session_.Session();
        if (!session)
            RaiseComError(NETPUB_E_BADPTR);
        PublishWindows* windows = CurrentPublishWindows();
        WatchedProgress progress(windows ? windows->OpenUploadProgress(0) : nullptr);
        {
            const UploadSinkAdvice advice(session, progress.Get());
            sfdGuid_ = Variant();
            const HRESULT sent = session->PutSfd(Variant(containerGuid_), Variant(pdfPath_),
                                                 Variant(xml), &sfdGuid_);
            // Only the first upload after a republish navigation replaces that document.
            target_.republish = false;
            guid_.clear();
            if (platform::Failed(sent) && progress.Cancelled()) {
                (void)platform::TakeErrorInfo();
                RaiseComError(NETPUB_E_ABORTWIZARD);
            }
            Check(sent, session);
        }
        // This upload succeeded: the box says so.
        const std::array buttons{TimedChoice{
            .result = AnswerOk, .label = Text(netpubtext::ResultOk).text, .isDefault = true}};
        (void)AskTimed(Text(netpubtext::PublishSucceeded).text, buttons);
    });
}

HRESULT KzwWebDoc::SendPdfDoc(const Variant& filename)
{
    const auto* file = filename.GetIf<std::string>();
    HRESULT result = NETPUB_E_INVALID_DOCUMENT;
    // A path that does not fit is refused, never cut.
    if (file && !file->empty() && file->size() <= LongestPath)
        result = PublicResult(ComMethod("SendWebDoc", [&] { return PdfCall(*file); }));
    lastResult_ = result;
    return result;
}

void KzwWebDoc::ReadPdf(const std::string& filename)
{
    const auto reader = Create<IPdfInfoReader>(CLSID_PdfInfoReader);
    (void)platform::TakeErrorInfo();
    if (platform::Failed(reader->Open(filename))) {
        const auto info = platform::TakeErrorInfo();
        ShowContextError("SendWebDoc", NETPUB_E_INVALID_DOCUMENT, info.Get());
        RaiseComError(NETPUB_E_INVALID_DOCUMENT);
    }
    const auto ask = [&](HRESULT (IPdfInfoReader::*get)(Variant*)) {
        Variant value;
        (void)((*reader).*get)(&value);
        return value;
    };
    totalPages_ = NumberOr<std::int32_t>(ask(&IPdfInfoReader::GetPageCount), 0);
    author_ = CutText(TextOfVariant(ask(&IPdfInfoReader::GetAuthor)));
    description_ = CutText(TextOfVariant(ask(&IPdfInfoReader::GetSubject)));
    pixelWidth_ = NumberOr<std::uint32_t>(ask(&IPdfInfoReader::GetPixelWidth), 0);
    pixelHeight_ = NumberOr<std::uint32_t>(ask(&IPdfInfoReader::GetPixelHeight), 0);
    const double pageWidth = NumberOr<double>(ask(&IPdfInfoReader::GetPageWidth), 0);
    const double pageHeight = NumberOr<double>(ask(&IPdfInfoReader::GetPageHeight), 0);
    if (pageWidth > 0)
        mediaHorzDpi_ = static_cast<std::uint32_t>(pixelWidth_ / pageWidth);
    if (pageHeight > 0)
        mediaVertDpi_ = static_cast<std::uint32_t>(pixelHeight_ / pageHeight);
}

HRESULT KzwWebDoc::PdfCall(const std::string& filename)
{
    pdfPath_ = filename;
    ReadPdf(filename);
    const std::string name = platform::FileNameOf(pdfPath_);
    if (!navigated_) {
        if (const HRESULT navigated = WebDocNavigate(); platform::Failed(navigated))
            return navigated;
        CopyNavigation();
        navigated_ = true;
    }
    if (CheckSfdExists(name)) {
        const std::array buttons{
            TimedChoice{.result = AnswerYes, .label = "Yes", .isDefault = true},
            TimedChoice{.result = AnswerNo, .label = "No"},
            TimedChoice{.result = AnswerCancel, .label = "Cancel"}};
        if (AskTimed(Text(netpubtext::ReplaceSpecification).text, buttons) != AnswerYes)
            return NETPUB_S_CANCELWIZARD;
    }
    return SendDoc();
}

bool KzwWebDoc::CheckSfdExists(const std::string& name)
{
    const std::string wanted = platform::ToLower(name);
    const auto session = session_.Session();
    if (!session)
        RaiseComError(NETPUB_E_BADPTR);
    Variant list;
    Check(session->GetSfDocumentList(target_.containerGuid, &list), session);
    const auto* elements = list.GetIf<Variant::Array>();
    if (!elements)
        RaiseComError(NETPUB_E_CONTAINER_SA);
    for (const Variant& element : *elements) {
        const auto document = RequireObject<qlnsclient::IQLNSSfDocument>(element);
        Variant fileName;
        Check(document->get_FileName(&fileName), document);
        if (platform::ToLower(TextOfVariant(fileName)) == wanted)
            return true;
    }
    return false;
}

HRESULT KzwWebDoc::PublishChoice(Variant* sfdPublish)
{
    return ComMethod("PublishChoice", [&]() -> HRESULT {
        if (sfdPublish)
            *sfdPublish = Variant();
        WebDocWindows* windows = CurrentWebDocWindows();
        const std::optional<bool> choice = windows ? windows->AskPublishChoice() : std::nullopt;
        if (!choice)
            return NETPUB_S_CANCELWIZARD;
        if (sfdPublish)
            *sfdPublish = Variant(*choice);
        return S_OK;
    });
}

HRESULT KzwWebDoc::MetaGet(const Variant& propName, Variant* value)
{
    return MetaStrGet(TextOfVariant(propName), value);
}

HRESULT KzwWebDoc::MetaPut(const Variant& propName, const Variant& value)
{
    return MetaStrPut(TextOfVariant(propName), value);
}

template <class Doc>
auto KzwWebDoc::MetaTexts(Doc& doc)
{
    using Field = decltype(&doc.guid_);
    return std::array<std::pair<const char*, Field>, 3>{
        {{"GUID", &doc.guid_}, {"CONTAINERGUID", &doc.containerGuid_}, {"AUTHOR", &doc.author_}}};
}

template <class Doc>
auto KzwWebDoc::MetaNumbers(Doc& doc)
{
    using Field = decltype(&doc.creationApp_);
    return std::array<std::pair<const char*, Field>, 9>{
        {{"CREATIONAPP", &doc.creationApp_},
         {"CREATIONAPPVERMAJOR", &doc.creationAppVerMajor_},
         {"CREATIONAPPMAJOR", &doc.creationAppVerMajor_},
         {"CREATIONAPPVERMINOR", &doc.creationAppVerMinor_},
         {"CREATIONAPPMINOR", &doc.creationAppVerMinor_},
         {"HIGHDATETIME", &doc.highDateTime_},
         {"LOWDATETIME", &doc.lowDateTime_},
         {"CURRENTPAGE", &doc.currentPage_},
         {"TOTALPAGES", &doc.totalPages_}}};
}

HRESULT KzwWebDoc::MetaStrGet(const std::string& propName, Variant* value)
{
    if (!value)
        return platform::E_POINTER;
    *value = Variant();
    const std::string name = platform::ToUpper(propName);
    for (const auto& [key, field] : MetaTexts(std::as_const(*this))) {
        if (name == key) {
            *value = Variant(*field);
            return S_OK;
        }
    }
    for (const auto& [key, field] : MetaNumbers(std::as_const(*this))) {
        if (name == key) {
            *value = Variant(*field);
            return S_OK;
        }
    }
    return platform::S_FALSE;
}

HRESULT KzwWebDoc::MetaStrPut(const std::string& propName, const Variant& value)
{
    const std::string name = platform::ToUpper(propName);
    for (const auto& [key, field] : MetaTexts(*this)) {
        if (name == key) {
            PutText(value, *field);
            return S_OK;
        }
    }
    if (name == "UNITTYPE") {
        PutNumber(value, unitType_);
        return S_OK;
    }
    for (const auto& [key, field] : MetaNumbers(*this)) {
        if (name == key) {
            PutNumber(value, *field);
            return S_OK;
        }
    }
    const std::tuple<const char*, std::uint32_t*, std::uint32_t*> sizes[] = {
        {"PIXELHEIGHT", &pixelHeight_, &putSizes_.pixelHeight},
        {"PIXELWIDTH", &pixelWidth_, &putSizes_.pixelWidth},
        {"HORZDPI", &mediaHorzDpi_, &putSizes_.mediaHorzDpi},
        {"MEDIAHORZDPI", &mediaHorzDpi_, &putSizes_.mediaHorzDpi},
        {"VERTDPI", &mediaVertDpi_, &putSizes_.mediaVertDpi},
        {"MEDIAVERTDPI", &mediaVertDpi_, &putSizes_.mediaVertDpi}};
    for (const auto& [key, field, kept] : sizes) {
        if (name == key) {
            PutNumber(value, *field);
            *kept = *field;
            return S_OK;
        }
    }
    return platform::S_FALSE;
}

} // namespace netpublish
