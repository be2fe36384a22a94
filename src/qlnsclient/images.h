// The image forms of previews, thumbnails and stamps: the PNG bytes that the service sends, the
// bitmap file made from them, and a picture object that holds that bitmap and its palette for
// the code that draws it.
#pragma once

#include "qlnsclient/errors.h"
#include "qlnsclient/guarded_memory.h"
#include "qlnsclient/interfaces.h"

#include "platform/bytes.h"

#include <functional>
#include <string>
#include <vector>

namespace qlnsclient {

/// A picture made from a bitmap file: the file and the palette of its colour table, each entry as
/// red | green << 8 | blue << 16. A true-colour bitmap that names no colours has an empty palette.
struct IQlnsPicture : IDispatch {
    static constexpr Guid Iid = Guid::Of("{4C2E9A71-5B3D-4F86-9E1A-7D0C3B5F2A94}");
    using Base = IDispatch;
    virtual HRESULT GetBitmap(platform::Bytes* bitmap) = 0;
    virtual HRESULT GetPalette(std::vector<std::uint32_t>* entries) = 0;
};

/// The bitmap file of PNG bytes; bytes that are no readable PNG fail with E_OUTOFMEMORY, as the
/// service's clients expect of this conversion.
platform::Bytes PngBytesToBitmapBytes(platform::ByteView png);
/// The picture of a bitmap file; a file whose headers or colour table do not fit its bytes fails
/// with E_INVALIDARG.
Ptr<IDispatch> BitmapBytesToPicture(platform::ByteView bitmap);

/// Where a page stands: its number and its document's identifier, read from the page object.
struct PagePlace {
    std::int32_t page = 0;
    std::string document;
};
PagePlace PlaceOfPage(const Ptr<IDispatch>& page);

/// Fetches an image: `op` with the document identifier, the page number and, for stamps, the
/// stamp's index; the reply is an unused int32, the bytes and the closing int32.
platform::Bytes FetchImage(const Ptr<IDispatch>& sessionInfo, std::string_view op,
                           const PagePlace& place, const std::int32_t* index = nullptr);

/// The image form asked for by an optional Type: 0, 1 or 2, else DISP_E_BADINDEX.
HRESULT ImageFormOf(const Variant& type, std::int32_t* form);

/// The images that a stamp or a stamp preview keeps once fetched: each form is made once. The
/// bitmap file lies in the guarded block that it was decoded into, until the picture is made and
/// takes that block as its own.
struct ImageCache {
    platform::Bytes png;
    bool fetched = false;
    GuardedBlock bitmap;
    bool converted = false;
    Ptr<IDispatch> picture;
};

/// An Image get: the form asked for, from the cache when `cache` is given, else fetched anew.
HRESULT GetImage(const Variant& type, ImageCache* cache, ComFailures comFailures,
                 const std::function<platform::Bytes()>& fetch, Variant* out);

} // namespace qlnsclient
