#include "peers/pdf_components/page_images.h"

#include "imaging/rasterdecode/raster_info.h"
#include "platform/error.h"
#include "platform/files.h"

#include <fmt/format.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdarg>
#include <cstring>

namespace pdfcomponents {
namespace {

/// CALS raster type 1: the rows are coded as Group 4 fax.
constexpr std::uint32_t CalsGroup4 = 1;
/// Decoded rows go to the deflater in pieces of about this many bytes.
constexpr std::size_t DecodePiece = 1 << 20;

[[noreturn]] void Refuse(const std::string& path, std::string_view why)
{
    throw platform::Error(fmt::format("The page image \"{}\" cannot be used: {}", path, why));
}

/// libtiff's complaints about one file, of which the first names the fault.
struct TiffMessages {
    std::string first;
};

int KeepError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* messages = static_cast<TiffMessages*>(user);
    if (messages->first.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        messages->first = fmt::format("{}: {}", module ? module : "TIFF", text);
    }
    return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

class TiffFile {
public:
    explicit TiffFile(const std::string& path) : path_(path)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &KeepError, &messages_);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &IgnoreWarning, nullptr);
        // Not mapped: the coded strips are read straight into their buffers.
        tiff_ = TIFFOpenExt(path.c_str(), "rm", options);
        TIFFOpenOptionsFree(options);
        if (!tiff_)
            Fail("it is not a TIFF file that can be read");
    }
    ~TiffFile() { TIFFClose(tiff_); }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* operator*() const { return tiff_; }
    [[noreturn]] void Fail(std::string_view why) const
    {
        Refuse(path_, messages_.first.empty() ? std::string(why) : messages_.first);
    }

private:
    std::string path_;
    TiffMessages messages_;
    TIFF* tiff_ = nullptr;
};

template <class T>
T Field(TIFF* tiff, ttag_t tag, T fallback)
{
    T value{};
    return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : fallback;
}

double Density(float resolution, std::uint16_t unit)
{
    if (!(resolution > 0))
        return DefaultDensity;
    return unit == RESUNIT_CENTIMETER ? resolution * 2.54 : resolution;
}

/// Deflates the rows that it is given into one band.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void Add(const std::uint8_t* bytes, std::size_t size) { Run(bytes, size, Z_NO_FLUSH); }
    std::shared_ptr<Buffer> Finish()
    {
        Run(nullptr, 0, Z_FINISH);
        auto buffer = std::make_shared<Buffer>(out_.size());
        std::memcpy(buffer->getBuffer(), out_.data(), out_.size());
        return buffer;
    }

private:
    void Run(const std::uint8_t* bytes, std::size_t size, int flush)
    {
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        std::uint8_t chunk[65536];
        int status = Z_OK;
        do {
            stream_.next_out = chunk;
            stream_.avail_out = sizeof chunk;
            status = deflate(&stream_, flush);
            out_.insert(out_.end(), chunk, chunk + (sizeof chunk - stream_.avail_out));
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }

    z_stream stream_{};
    std::vector<std::uint8_t> out_;
};

/// The fax-coded strips of a bilevel TIFF page, as they are stored.
void TakeFaxStrips(const TiffFile& file, PageImage& page, std::uint16_t compression,
                   std::uint16_t fillOrder)
{
    TIFF* tiff = *file;
    const std::uint32_t group3Options = Field<std::uint32_t>(tiff, TIFFTAG_GROUP3OPTIONS, 0);
    page.coding = Coding::Fax;
    page.faxK = compression == COMPRESSION_CCITTFAX4 ? -1
                : compression == COMPRESSION_CCITTFAX3 && (group3Options & GROUP3OPT_2DENCODING)
                    ? 1
                    : 0;
    page.byteAligned =
        compression == COMPRESSION_CCITTRLE ||
        (compression == COMPRESSION_CCITTFAX3 && (group3Options & GROUP3OPT_FILLBITS));
    const std::uint32_t rowsPerStrip =
        std::min(Field<std::uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP, page.height), page.height);
    const std::uint32_t strips = TIFFNumberOfStrips(tiff);
    for (std::uint32_t strip = 0; strip < strips; ++strip) {
        const std::uint32_t first = strip * rowsPerStrip;
        if (first >= page.height)
            break;
        const auto size = static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, strip));
        if (size == 0)
            file.Fail(fmt::format("strip {} is empty", strip));
        auto bytes = std::make_shared<Buffer>(size);
        if (TIFFReadRawStrip(tiff, strip, bytes->getBuffer(), static_cast<tmsize_t>(size)) !=
            static_cast<tmsize_t>(size))
            file.Fail(fmt::format("strip {} is cut short", strip));
        if (fillOrder == FILLORDER_LSB2MSB)
            TIFFReverseBits(bytes->getBuffer(), static_cast<tmsize_t>(size));
        page.bands.push_back({std::min(rowsPerStrip, page.height - first), std::move(bytes)});
    }
}

/// A bilevel page of any other coding, decoded row by row: 1 shows white.
void DecodeBilevel(const TiffFile& file, PageImage& page, std::uint16_t photometric)
{
    TIFF* tiff = *file;
    page.coding = Coding::Deflate;
    page.inverted = photometric == PHOTOMETRIC_MINISWHITE;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    Deflater deflater;
    const std::size_t rowBytes = (page.width + 7) / 8;
    for (std::uint32_t y = 0; y < page.height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, 0) < 0)
            file.Fail(fmt::format("row {} cannot be decoded", y));
        deflater.Add(row.data(), rowBytes);
    }
    page.bands.push_back({page.height, deflater.Finish()});
}

/// Any other page, as 8-bit RGB decoded a piece at a time.
void DecodeColour(const TiffFile& file, PageImage& page)
{
    TIFF* tiff = *file;
    char why[1024] = {};
    TIFFRGBAImage image{};
    if (!TIFFRGBAImageOK(tiff, why) || !TIFFRGBAImageBegin(&image, tiff, 0, why))
        file.Fail(why);
    page.coding = Coding::Deflate;
    page.bitsPerComponent = 8;
    page.colours = 3;
    image.req_orientation = ORIENTATION_TOPLEFT;
    const std::uint32_t rowsAtOnce =
        std::max<std::uint32_t>(1, static_cast<std::uint32_t>(DecodePiece / (4 * page.width + 1)));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(page.width) * rowsAtOnce);
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    Deflater deflater;
    bool ok = true;
    for (std::uint32_t y = 0; ok && y < page.height; y += rowsAtOnce) {
        const std::uint32_t rows = std::min(rowsAtOnce, page.height - y);
        image.row_offset = static_cast<int>(y);
        ok = TIFFRGBAImageGet(&image, pixels.data(), page.width, rows) == 1;
        const std::size_t count = static_cast<std::size_t>(page.width) * rows;
        for (std::size_t i = 0; i < count; ++i) {
            rgb[3 * i] = static_cast<std::uint8_t>(TIFFGetR(pixels[i]));
            rgb[3 * i + 1] = static_cast<std::uint8_t>(TIFFGetG(pixels[i]));
            rgb[3 * i + 2] = static_cast<std::uint8_t>(TIFFGetB(pixels[i]));
        }
        deflater.Add(rgb.data(), count * 3);
    }
    TIFFRGBAImageEnd(&image);
    if (!ok)
        file.Fail("its pixels cannot be decoded");
    page.bands.push_back({page.height, deflater.Finish()});
}

std::vector<PageImage> ReadTiff(const std::string& path)
{
    const TiffFile file(path);
    TIFF* tiff = *file;
    std::vector<PageImage> pages;
    do {
        PageImage page;
        page.width = Field<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH, 0);
        page.height = Field<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH, 0);
        if (page.width == 0 || page.height == 0)
            file.Fail("a page has no pixels");
        const auto unit = Field<std::uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        page.xDensity = Density(Field<float>(tiff, TIFFTAG_XRESOLUTION, 0), unit);
        page.yDensity = Density(Field<float>(tiff, TIFFTAG_YRESOLUTION, 0), unit);
        const auto compression = Field<std::uint16_t>(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        const auto bits = Field<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        const auto samples = Field<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        const auto photometric =
            Field<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        const auto fillOrder = Field<std::uint16_t>(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        const bool bilevel =
            bits == 1 && samples == 1 &&
            (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
        const bool fax = compression == COMPRESSION_CCITTFAX4 ||
                         compression == COMPRESSION_CCITTFAX3 ||
                         compression == COMPRESSION_CCITTRLE;
        if (bilevel && fax && !TIFFIsTiled(tiff)) {
            page.inverted = photometric == PHOTOMETRIC_MINISBLACK;
            TakeFaxStrips(file, page, compression, fillOrder);
        } else if (bilevel && !TIFFIsTiled(tiff)) {
            DecodeBilevel(file, page, photometric);
        } else {
            DecodeColour(file, page);
        }
        pages.push_back(std::move(page));
    } while (TIFFReadDirectory(tiff) == 1);
    return pages;
}

PageImage ReadCals(const std::string& path, const platform::Bytes& bytes)
{
    const auto info = imaging::ReadCalsInfo(bytes);
    if (!info || info->rasterType != CalsGroup4 || info->width == 0 || info->height == 0 ||
        info->data.empty())
        Refuse(path, "its CALS header is incomplete or names no Group 4 raster");
    PageImage page;
    page.width = info->width;
    page.height = info->height;
    page.xDensity = info->xDensity;
    page.yDensity = info->yDensity;
    page.coding = Coding::Fax;
    page.faxK = -1;
    // The pel path turns the page clockwise from the usual left-to-right rows.
    if (info->pelPath == 90 || info->pelPath == 180 || info->pelPath == 270)
        page.rotation = static_cast<int>(info->pelPath);
    auto data = std::make_shared<Buffer>(info->data.size());
    std::memcpy(data->getBuffer(), info->data.data(), info->data.size());
    page.bands.push_back({page.height, std::move(data)});
    return page;
}

bool IsTiff(const platform::Bytes& head)
{
    return head.size() >= 4 &&
           ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M'));
}

} // namespace

std::vector<PageImage> ReadPageImages(const std::string& path)
{
    platform::Bytes head;
    try {
        head = platform::ReadFileHead(path, 8);
    } catch (const platform::Error& error) {
        Refuse(path, error.what());
    }
    if (IsTiff(head))
        return ReadTiff(path);
    platform::Bytes bytes;
    try {
        bytes = platform::ReadFile(path);
    } catch (const platform::Error& error) {
        Refuse(path, error.what());
    }
    return {ReadCals(path, bytes)};
}

} // namespace pdfcomponents
