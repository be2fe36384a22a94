// The two PDF components that the web document object creates by class identifier: one reads what
// a PDF file says about itself, the other composes page images into one PDF file.
#pragma once

#include "platform/object.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>

namespace netpublish {

using platform::HRESULT;
using platform::Variant;

inline constexpr platform::Guid CLSID_PdfInfoReader =
    platform::Guid::Of("{4D03736B-2966-43A3-BA0E-45757D820713}");
inline constexpr platform::Guid CLSID_PdfComposer =
    platform::Guid::Of("{983E5050-0B4C-4F80-B815-DE0AFB304BF1}");

/// What a PDF file says about itself. Each getter fills its out value, which the caller passes in
/// empty; a file that is not open, or a value that the file does not hold, leaves it empty.
struct IPdfInfoReader : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{C077AC9E-C105-48A2-AD06-F0E21639B050}");
    using Base = platform::IDispatch;
    /// Fails when the file cannot be read as a PDF.
    virtual HRESULT Open(const std::string& path) = 0;
    /// VT_I4.
    virtual HRESULT GetPageCount(Variant* count) = 0;
    /// Texts of the document information.
    virtual HRESULT GetAuthor(Variant* author) = 0;
    virtual HRESULT GetSubject(Variant* subject) = 0;
    /// VT_I4: the first page's largest picture in pixels.
    virtual HRESULT GetPixelWidth(Variant* width) = 0;
    virtual HRESULT GetPixelHeight(Variant* height) = 0;
    /// VT_R8: the first page's size in inches.
    virtual HRESULT GetPageWidth(Variant* width) = 0;
    virtual HRESULT GetPageHeight(Variant* height) = 0;
};

/// Composes page images (TIFF and CALS files) into one PDF file, one page per image.
struct IPdfComposer : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{1812FC1A-AA48-426C-A1CC-A743A2298C38}");
    using Base = platform::IDispatch;
    /// `pageFiles` is an array of texts; `replace` (VT_BOOL) allows writing over an existing file.
    /// The output is complete when the result succeeds, and absent otherwise; a failure leaves an
    /// error record on the thread.
    virtual HRESULT ComposePdf(const Variant& pageFiles, const std::string& pdfPath,
                               const Variant& replace) = 0;
};

/// The composer's events, reached through its connection point.
struct IPdfComposerEvents : platform::IUnknown {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{8917E7CB-432E-41C7-AC37-3E69DFCCB918}");
    /// The composition begins.
    virtual HRESULT Started() = 0;
    /// `current` of `total` pages are done; a failing answer stops the composition.
    virtual HRESULT Progress(std::int32_t current, std::int32_t total) = 0;
};

} // namespace netpublish
