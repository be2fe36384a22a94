// The two PDF classes: the information reader and the composer with its connection point.
#pragma once

#include "netpublish/pdf_interfaces.h"
#include "peers/pdf_components/pdf_facts.h"
#include "qlnsclient/interfaces.h"

#include <optional>
#include <utility>
#include <vector>

namespace pdfcomponents {

using netpublish::HRESULT;
using netpublish::Variant;

class PdfInfoReader final : public platform::Object<netpublish::IPdfInfoReader> {
public:
    HRESULT Open(const std::string& path) override;
    HRESULT GetPageCount(Variant* count) override;
    HRESULT GetAuthor(Variant* author) override;
    HRESULT GetSubject(Variant* subject) override;
    HRESULT GetPixelWidth(Variant* width) override;
    HRESULT GetPixelHeight(Variant* height) override;
    HRESULT GetPageWidth(Variant* width) override;
    HRESULT GetPageHeight(Variant* height) override;

private:
    template <class T>
    HRESULT Give(Variant* out, T value) const;

    std::optional<PdfFacts> facts_;
};

/// The composer's sinks, each told in turn.
class ComposerEvents final : public platform::Object<qlnsclient::IConnectionPoint> {
public:
    HRESULT Advise(platform::IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    HRESULT NotifyStarted();
    /// The first failing answer, or S_OK.
    HRESULT NotifyProgress(std::int32_t current, std::int32_t total);

private:
    std::uint32_t nextCookie_ = 1;
    std::vector<std::pair<std::uint32_t, platform::Ptr<netpublish::IPdfComposerEvents>>> sinks_;
};

class PdfComposer final
    : public platform::Object<netpublish::IPdfComposer, qlnsclient::IConnectionPointContainer> {
public:
    PdfComposer();

    HRESULT ComposePdf(const Variant& pageFiles, const std::string& pdfPath,
                       const Variant& replace) override;
    HRESULT FindConnectionPoint(const platform::Guid& iid,
                                qlnsclient::IConnectionPoint** point) override;

private:
    platform::Ptr<ComposerEvents> events_;
};

} // namespace pdfcomponents
