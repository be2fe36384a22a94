#include "qlnsclient/images.h"

#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/guarded_memory.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"
#include "qlnsclient/value_stream.h"
#include "rzm/pictures/png_bitmap.h"

#include <algorithm>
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

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t ColourTableAt = FileHeaderSize + 40;
constexpr std::uint16_t PaletteVersion = 0x300;
constexpr std::size_t PaletteHead = 4;      // version and entry count, 16 bits each
constexpr std::size_t PaletteEntrySize = 4; // red, green, blue, flags

/// A picture that owns its bitmap and its logical palette, each in a guarded block.
class Picture final : public platform::Object<IQlnsPicture> {
public:
    Picture(GuardedBlock bitmap, GuardedBlock palette)
        : bitmap_(std::move(bitmap)), palette_(std::move(palette))
    {}
    HRESULT GetBitmap(platform::Bytes* bitmap) override
    {
        if (!bitmap)
            return E_POINTER;
        bitmap->assign(bitmap_.Bytes().begin(), bitmap_.Bytes().end());
        return S_OK;
    }
    HRESULT GetPalette(std::vector<std::uint32_t>* entries) override
    {
        if (!entries)
            return E_POINTER;
        entries->clear();
        const std::span<const std::uint8_t> palette = palette_.Bytes();
        for (std::size_t at = PaletteHead; at + PaletteEntrySize <= palette.size();
             at += PaletteEntrySize)
            entries->push_back(palette[at] | palette[at + 1] << 8 | palette[at + 2] << 16);
        return S_OK;
    }

private:
    const GuardedBlock bitmap_;
    const GuardedBlock palette_;
};

/// The bitmap file of PNG bytes, which the decoder writes straight into a guarded block.
GuardedBlock DecodeBitmapBlock(platform::ByteView png)
{
    GuardedBlock converted;
    const rzm::PngBitmap decoded = rzm::DecodePngToBitmapIn(png, [&](std::size_t length) {
        converted = GuardedBlock(length);
        return converted.Bytes();
    });
    if (decoded.length <= 0)
        ThrowComFailure(E_OUTOFMEMORY);
    return converted;
}

platform::Bytes CopyOf(const GuardedBlock& block)
{
    return {block.Bytes().begin(), block.Bytes().end()};
}

/// A copy of the bitmap file that a picture of ours holds.
platform::Bytes BitmapOf(const Ptr<IDispatch>& picture)
{
    platform::Bytes bitmap;
    Check(picture.As<IQlnsPicture>()->GetBitmap(&bitmap));
    return bitmap;
}

/// The picture that takes the bitmap file in `held` as its own; `held` keeps it when the file
/// gives no picture.
Ptr<IDispatch> PictureOf(GuardedBlock& held)
{
    const platform::ByteView bitmap = held.Bytes();
    if (bitmap.size() < ColourTableAt || bitmap[0] != 'B' || bitmap[1] != 'M' ||
        Le32(bitmap, FileHeaderSize) < 40)
        ThrowComFailure(E_INVALIDARG);
    const std::uint32_t bits = Le32(bitmap, FileHeaderSize + 14) & 0xFFFF;
    std::uint32_t colours = Le32(bitmap, FileHeaderSize + 32);
    if (colours == 0 && bits >= 1 && bits <= 8)
        colours = 1u << bits;
    if (colours > 256 || ColourTableAt + 4ull * colours > bitmap.size())
        ThrowComFailure(E_INVALIDARG);
    // Every bit depth gives a picture; those with a colour table have a palette of it, a
    // true-colour bitmap too when it names the colours it uses.
    const std::uint32_t entries = colours;
    GuardedBlock palette(PaletteHead + PaletteEntrySize * entries);
    platform::ByteSpan logical = palette.Bytes();
    logical[0] = PaletteVersion & 0xFF;
    logical[1] = PaletteVersion >> 8;
    logical[2] = entries & 0xFF;
    logical[3] = static_cast<std::uint8_t>(entries >> 8);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t from = ColourTableAt + 4 * i; // blue, green, red, unused
        const std::size_t to = PaletteHead + PaletteEntrySize * i;
        logical[to] = bitmap[from + 2];
        logical[to + 1] = bitmap[from + 1];
        logical[to + 2] = bitmap[from];
    }
    return platform::MakeObject<Picture>(std::move(held), std::move(palette)).As<IDispatch>();
}

} // namespace

platform::Bytes PngBytesToBitmapBytes(platform::ByteView png)
{
    // The caller's array is the one copy of the block that the conversion wrote.
    return CopyOf(DecodeBitmapBlock(png));
}

Ptr<IDispatch> BitmapBytesToPicture(platform::ByteView bitmap)
{
    GuardedBlock held(bitmap.size());
    std::ranges::copy(bitmap, held.Bytes().begin());
    return PictureOf(held);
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
            images.bitmap = DecodeBitmapBlock(images.png);
            images.converted = true;
        }
        // The picture takes the block that the bitmap was decoded into, so that a stamp keeps
        // one bitmap file, and a thumbnail's picture is the conversion's own block.
        if (form == 2 && !images.picture)
            images.picture = PictureOf(images.bitmap);
        if (form == 1) {
            *out = Variant(images.picture ? BitmapOf(images.picture) : CopyOf(images.bitmap));
            return S_OK;
        }
        *out = Variant(images.picture);
        return S_OK;
    });
}

} // namespace qlnsclient
