#include "rzm/pictures/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace rzm {
namespace {

// libpng reports errors by a long jump back into the function that set it up. Only plain data
// lives between a `setjmp` and the calls that may jump, so that no destructor is skipped.

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<platform::Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

struct Cursor {
    const std::uint8_t* data;
    std::size_t remaining;
};

void ReadFromCursor(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<Cursor*>(png_get_io_ptr(png));
    if (length > cursor->remaining)
        png_error(png, "read past the end of the image");
    std::memcpy(data, cursor->data, length);
    cursor->data += length;
    cursor->remaining -= length;
}

void Silent(png_structp, png_const_charp) {}

void ThrowToJump(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

/// Writes `picture` through `png`; false when libpng failed.
bool WritePng(png_structp png, png_infop info, const Dib& picture, platform::Bytes& out,
              std::vector<png_color>& colours, std::vector<png_byte>& alpha,
              std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    if (picture.bitsPerPixel <= 8) {
        png_set_IHDR(png, info, picture.width, picture.height, picture.bitsPerPixel,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        if (!alpha.empty())
            png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    } else {
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(png, info);
    if (picture.bitsPerPixel > 8)
        png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

} // namespace

bool IsPng(platform::ByteView bytes)
{
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<platform::Bytes> EncodePng(const Dib& source, const PngEncoding& encoding)
{
    const Dib framed = encoding.frameWidth > 0 ? FramedCopy(source, encoding.frameWidth) : Dib{};
    const Dib& picture = encoding.frameWidth > 0 ? framed : source;
    if (picture.IsEmpty() ||
        (picture.bitsPerPixel != 4 && picture.bitsPerPixel != 8 && picture.bitsPerPixel != 24))
        return std::nullopt;

    std::vector<png_color> colours;
    for (const PaletteEntry& entry : picture.palette)
        colours.push_back({entry.red, entry.green, entry.blue});
    std::vector<png_byte> alpha;
    if (encoding.transparentIndex && *encoding.transparentIndex >= 0 &&
        std::size_t(*encoding.transparentIndex) < colours.size()) {
        alpha.assign(colours.size(), 255);
        alpha[*encoding.transparentIndex] = 0;
    }
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.RowFromTop(y).data());

    platform::Bytes out;
    out.reserve(8);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowToJump, Silent);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && WritePng(png, info, picture, out, colours, alpha, rows);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written)
        return std::nullopt;
    return out;
}

namespace {

struct ReadResult {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int colourType = 0;
    int bitDepth = 0;
    std::size_t rowBytes = 0;
};

/// Reads the header and sets the transformations; false when libpng failed.
bool ReadHead(png_structp png, png_infop info, Cursor& cursor, const std::optional<Rgb>& background,
              ReadResult& result)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &cursor, ReadFromCursor);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF / 32 || height > 0x7FFFFFFF / 32)
        return false;

    png_set_strip_16(png);
    png_set_bgr(png);
    png_color_16p fileBackground = nullptr;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (background) {
        png_color_16 colour{};
        colour.red = background->red;
        colour.green = background->green;
        colour.blue = background->blue;
        colour.gray =
            static_cast<png_uint_16>((background->red + background->green + background->blue) / 3);
        png_set_background(png, &colour, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    } else if (png_get_bKGD(png, info, &fileBackground)) {
        png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else if (hasAlpha) {
        png_set_strip_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.colourType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    result.bitsPerPixel = png_get_channels(png, info) * result.bitDepth;
    result.rowBytes = png_get_rowbytes(png, info);
    // A picture claiming more than this is damaged or hostile, not a stored preview.
    constexpr std::size_t LargestPicture = std::size_t{1} << 28;
    return result.rowBytes * std::size_t(result.height) <= LargestPicture;
}

bool ReadRows(png_structp png, png_infop info, std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows.data());
    png_read_end(png, info);
    return true;
}

std::vector<PaletteEntry> PaletteOf(png_structp png, png_infop info, const ReadResult& read)
{
    std::vector<PaletteEntry> palette;
    if (read.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        for (int i = 0; i < count; ++i)
            palette.push_back({colours[i].blue, colours[i].green, colours[i].red, 0});
    } else if ((read.colourType & PNG_COLOR_MASK_COLOR) == 0) {
        // The full ramp from black to white, whatever the depth.
        const int levels = 1 << read.bitDepth;
        for (int i = 0; i < levels; ++i) {
            const auto grey = static_cast<std::uint8_t>(i * 255 / (levels - 1));
            palette.push_back({grey, grey, grey, 0});
        }
    }
    return palette;
}

} // namespace

DecodedPng DecodePng(platform::ByteView bytes, std::optional<Rgb> background)
{
    if (!IsPng(bytes))
        return {{}, PngDecodeError::NotPng};
    const std::optional<Dib> bitmap = DecodePngPicture(bytes, background);
    if (!bitmap)
        return {{}, PngDecodeError::Damaged};
    return {bitmap->FileImage(Dib::PixelsPerMetre), std::nullopt};
}

std::optional<Dib> DecodePngPicture(platform::ByteView bytes, std::optional<Rgb> background)
{
    if (!IsPng(bytes))
        return std::nullopt;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowToJump, Silent);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Cursor cursor{bytes.data(), bytes.size()};
    ReadResult read;
    std::vector<png_bytep> rows;
    platform::Bytes decoded;
    bool ok = info && ReadHead(png, info, cursor, background, read);
    if (ok) {
        decoded.resize(read.rowBytes * std::size_t(read.height));
        rows.resize(read.height);
        for (int y = 0; y < read.height; ++y)
            rows[y] = decoded.data() + read.rowBytes * std::size_t(y);
        ok = ReadRows(png, info, rows);
    }
    Dib bitmap;
    if (ok) {
        bitmap = Dib(read.width, read.height, read.bitsPerPixel, PaletteOf(png, info, read));
        const std::size_t used = std::min(read.rowBytes, bitmap.Stride());
        for (int y = 0; y < read.height; ++y)
            std::memcpy(bitmap.RowFromTop(y).data(), rows[y], used);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok)
        return std::nullopt;
    return bitmap;
}

} // namespace rzm
