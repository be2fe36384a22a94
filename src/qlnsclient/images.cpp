#include "qlnsclient/images.h"

#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"
#include "qlnsclient/value_stream.h"
#include "rzm/pictures/png_bitmap.h"

#include <mutex>

namespace qlnsclient {

using namespace platform::results;

namespace {

std::uint32_t Le32(platform::ByteView bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class Picture final : public platform::Object<IQlnsPicture> {
public:
    Picture(platform::Bytes bitmap, std::vector<std::uint32_t> palette)
        : bitmap_(std::move(bitmap)), palette_(std::move(palette))
    {}
    HRESULT GetBitmap(platform::Bytes* bitmap) override
    {
        if (!bitmap)
            return E_POINTER;
        *bitmap = bitmap_;
        return S_OK;
    }
    HRESULT GetPalette(std::vector<std::uint32_t>* entries) override
    {
        if (!entries)
            return E_POINTER;
        *entries = palette_;
        return S_OK;
    }

private:
    const platform::Bytes bitmap_;
    const std::vector<std::uint32_t> palette_;
};

} // namespace

platform::Bytes PngBytesToBitmapBytes(platform::ByteView png)
{
    rzm::PngBitmap decoded = rzm::DecodePngToBitmap(png);
    if (decoded.length <= 0)
        ThrowComFailure(E_OUTOFMEMORY);
    return std::move(decoded.bitmap);
}

Ptr<IDispatch> BitmapBytesToPicture(platform::ByteView bitmap)
{
    constexpr std::size_t table = 14 + 40;
    if (bitmap.size() < table || bitmap[0] != 'B' || bitmap[1] != 'M' || Le32(bitmap, 14) < 40)
        ThrowComFailure(E_INVALIDARG);
    const std::uint32_t bits = Le32(bitmap, 14 + 14) & 0xFFFF;
    std::uint32_t colours = Le32(bitmap, 14 + 32);
    if (colours == 0 && bits >= 1 && bits <= 8)
        colours = 1u << bits;
    if (colours > 256 || table + 4ull * colours > bitmap.size())
        ThrowComFailure(E_INVALIDARG);
    // Every bit depth gives a picture; only those with a colour table have a palette.
    std::vector<std::uint32_t> palette;
    if (bits <= 8)
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::size_t at = table + 4 * i; // blue, green, red, unused
            palette.push_back(bitmap[at + 2] | bitmap[at + 1] << 8 | bitmap[at] << 16);
        }
    return platform::MakeObject<Picture>(platform::Bytes(bitmap.begin(), bitmap.end()),
                                         std::move(palette))
        .As<IDispatch>();
}

PagePlace PlaceOfPage(const Ptr<IDispatch>& object)
{
    const auto page = object.As<IQLNSPage>();
    if (!page)
        ThrowComFailure(E_NOINTERFACE);
    PagePlace place;
    Variant value;
    Check(page->get_Page(&value));
    Check(value.ConvertTo(place.page));
    Check(page->get_Parent(&value));
    const auto* parent = value.GetIf<Ptr<IDispatch>>();
    const auto document = parent ? parent->As<IQLNSDocument>() : nullptr;
    if (!document)
        ThrowComFailure(E_UNEXPECTED);
    Check(document->get_ID(&value));
    place.document = TextOf(value);
    return place;
}

platform::Bytes FetchImage(const Ptr<IDispatch>& sessionInfo, std::string_view op,
                           const PagePlace& place, const std::int32_t* index)
{
    const auto info = sessionInfo.As<IQLNSSessionInfo2>();
    if (!info)
        ThrowComFailure(E_UNEXPECTED);
    const auto state = StateOf(info);
    QlnsValueStream stream(state);
    stream.Call([&](QlnsValueStream& s) {
        Session::WriteHead(s, *state, op);
        s.WriteString(place.document);
        s.WriteInt32(place.page);
        if (index)
            s.WriteInt32(*index);
    });
    static_cast<void>(stream.ReadInt32());
    platform::Bytes bytes = stream.ReadBlob();
    stream.ReadClosingInt32();
    return bytes;
}

HRESULT ImageFormOf(const Variant& type, std::int32_t* form)
{
    *form = 0;
    if (IsMissing(type))
        return S_OK;
    if (const HRESULT result = type.ConvertTo(*form); Failed(result))
        return result;
    return *form < 0 || *form > 2 ? DISP_E_BADINDEX : S_OK;
}

HRESULT GetImage(const Variant& type, ImageCache* cache, ComFailures comFailures,
                 const std::function<platform::Bytes()>& fetch, Variant* out)
{
    if (!out)
        return E_POINTER;
    std::int32_t form = 0;
    if (const HRESULT result = ImageFormOf(type, &form); Failed(result))
        return result;
    return RunMember(comFailures, [&] {
        ImageCache once;
        ImageCache& images = cache ? *cache : once;
        if (!images.fetched) {
            images.png = fetch();
            images.fetched = true;
        }
        if (form == 0) {
            *out = Variant(cache ? images.png : std::move(images.png));
            return S_OK;
        }
        if (!images.converted) {
            images.bitmap = PngBytesToBitmapBytes(images.png);
            images.converted = true;
        }
        if (form == 1) {
            *out = Variant(cache ? images.bitmap : std::move(images.bitmap));
            return S_OK;
        }
        if (!images.picture)
            images.picture = BitmapBytesToPicture(images.bitmap);
        *out = Variant(images.picture);
        return S_OK;
    });
}

} // namespace qlnsclient
