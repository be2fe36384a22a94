#include "peers/pdf_components/objects.h"

#include "peers/pdf_components/compose.h"
#include "platform/error.h"
#include "platform/error_info.h"

#include <algorithm>

namespace pdfcomponents {
namespace {

using namespace platform::results;

constexpr const char* ReaderSource = "PdfComponents.PdfInfoReader";
constexpr const char* ComposerSource = "PdfComponents.PdfComposer";
constexpr HRESULT CONNECT_E_NOCONNECTION = platform::MakeHResult(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = platform::MakeHResult(0x80040202);
constexpr HRESULT CONNECT_E_NOCONNECTIONPOINT = platform::MakeHResult(0x80040203);

HRESULT Fail(const char* source, const std::string& why, HRESULT code = E_FAIL)
{
    platform::SetErrorInfo(platform::MakeErrorInfo(source, why));
    return code;
}

} // namespace

HRESULT PdfInfoReader::Open(const std::string& path)
{
    facts_.reset();
    try {
        facts_ = ReadPdfFacts(path);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        return Fail(ReaderSource, error.what());
    }
}

template <class T>
HRESULT PdfInfoReader::Give(Variant* out, T value) const
{
    if (!out)
        return E_POINTER;
    if (!facts_)
        return E_UNEXPECTED;
    *out = Variant(std::move(value));
    return S_OK;
}

HRESULT PdfInfoReader::GetPageCount(Variant* count)
{
    return Give(count, facts_ ? facts_->pageCount : 0);
}

HRESULT PdfInfoReader::GetAuthor(Variant* author)
{
    if (facts_ && !facts_->author)
        return S_FALSE;
    return Give(author, facts_ ? facts_->author.value_or("") : std::string());
}

HRESULT PdfInfoReader::GetSubject(Variant* subject)
{
    if (facts_ && !facts_->subject)
        return S_FALSE;
    return Give(subject, facts_ ? facts_->subject.value_or("") : std::string());
}

HRESULT PdfInfoReader::GetPixelWidth(Variant* width)
{
    return Give(width, facts_ ? facts_->pixelWidth : 0);
}

HRESULT PdfInfoReader::GetPixelHeight(Variant* height)
{
    return Give(height, facts_ ? facts_->pixelHeight : 0);
}

HRESULT PdfInfoReader::GetPageWidth(Variant* width)
{
    return Give(width, facts_ ? facts_->pageWidth : 0.0);
}

HRESULT PdfInfoReader::GetPageHeight(Variant* height)
{
    return Give(height, facts_ ? facts_->pageHeight : 0.0);
}

HRESULT ComposerEvents::Advise(platform::IUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    void* events = nullptr;
    if (platform::Failed(sink->QueryInterface(netpublish::IPdfComposerEvents::Iid, &events)))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, platform::Ptr<netpublish::IPdfComposerEvents>::Adopt(
                                     static_cast<netpublish::IPdfComposerEvents*>(events)));
    return S_OK;
}

HRESULT ComposerEvents::Unadvise(std::uint32_t cookie)
{
    return std::erase_if(sinks_, [&](const auto& entry) { return entry.first == cookie; })
               ? S_OK
               : CONNECT_E_NOCONNECTION;
}

HRESULT ComposerEvents::NotifyStarted()
{
    const auto sinks = sinks_;
    for (const auto& [cookie, sink] : sinks)
        (void)sink->Started();
    return S_OK;
}

HRESULT ComposerEvents::NotifyProgress(std::int32_t current, std::int32_t total)
{
    // A sink may unadvise while it is told.
    const auto sinks = sinks_;
    for (const auto& [cookie, sink] : sinks) {
        if (const HRESULT answer = sink->Progress(current, total); platform::Failed(answer))
            return answer;
    }
    return S_OK;
}

PdfComposer::PdfComposer() : events_(platform::MakeObject<ComposerEvents>()) {}

HRESULT PdfComposer::ComposePdf(const Variant& pageFiles, const std::string& pdfPath,
                                const Variant& replace)
{
    const auto* array = pageFiles.GetIf<Variant::Array>();
    if (!array)
        return Fail(ComposerSource, "The page images are not given as a list.", E_INVALIDARG);
    std::vector<std::string> files;
    for (const Variant& element : *array) {
        const auto* file = element.GetIf<std::string>();
        if (!file || file->empty())
            return Fail(ComposerSource, "A page image is not named.", E_INVALIDARG);
        files.push_back(*file);
    }
    bool mayReplace = false;
    (void)replace.ConvertTo(mayReplace);
    try {
        (void)events_->NotifyStarted();
        const ComposeEnd end =
            pdfcomponents::ComposePdf(files, pdfPath, mayReplace, [&](int done, int total) {
                return platform::Succeeded(events_->NotifyProgress(done, total));
            });
        if (end == ComposeEnd::Cancelled)
            return Fail(ComposerSource, "The composition of the PDF file was cancelled.", E_ABORT);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return Fail(ComposerSource, "There is not enough memory to compose the PDF file.",
                    E_OUTOFMEMORY);
    } catch (const std::exception& error) {
        return Fail(ComposerSource, error.what());
    }
}

HRESULT PdfComposer::FindConnectionPoint(const platform::Guid& iid,
                                         qlnsclient::IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid != netpublish::IPdfComposerEvents::Iid)
        return CONNECT_E_NOCONNECTIONPOINT;
    events_->AddRef();
    *point = events_.Get();
    return S_OK;
}

} // namespace pdfcomponents
