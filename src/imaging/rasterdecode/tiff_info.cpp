#include "imaging/rasterdecode/raster_info.h"
#include "imaging/rasterdecode/signature.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tiffio.h>

namespace imaging {
namespace {

/// Caps what a hostile directory can make libtiff ask for.
constexpr tmsize_t LargestAllocation = 64 << 20;

/// Bytes in memory as a read-only file for libtiff.
class MemoryTiff {
public:
    explicit MemoryTiff(ByteView data) : data_(data)
    {
        const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
            TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
        if (!options)
            return;
        TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), LargestAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnMessage, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnMessage, this);
        // Not mapped, and with the strips as the file has them.
        tiff_.reset(TIFFClientOpenExt(
            "drawing", "rmc", this, Read, [](thandle_t, void*, tmsize_t) { return tmsize_t{-1}; },
            Seek, [](thandle_t) { return 0; },
            [](thandle_t self) { return toff_t{From(self).data_.size()}; }, nullptr, nullptr,
            options.get()));
    }
    MemoryTiff(const MemoryTiff&) = delete;
    MemoryTiff& operator=(const MemoryTiff&) = delete;

    /// Null when the directory cannot be read.
    TIFF* Handle() const { return tiff_.get(); }
    /// Whether libtiff found a table of strips too short, and filled it up with zeros.
    bool TablePadded() const { return tablePadded_; }

private:
    static MemoryTiff& From(void* self) { return *static_cast<MemoryTiff*>(self); }

    static int OnMessage(TIFF*, void* self, const char* module, const char*, va_list)
    {
        if (module != nullptr && std::string_view(module) == "TIFFFetchStripThing")
            From(self).tablePadded_ = true;
        return 1; // handled: nothing goes to the standard error channel
    }

    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size)
    {
        MemoryTiff& self = From(handle);
        const ByteView rest = self.data_.subspan(std::min(self.position_, self.data_.size()));
        const std::size_t count = std::min(std::size_t(size), rest.size());
        auto* const out = static_cast<std::uint8_t*>(buffer);
        std::copy_n(rest.begin(), count, out);
        if (self.position_ == 0 && HasSignature(self.data_, 0, CalsTiffSignature))
            std::copy_n("II*", std::min(count, CalsTiffSignature.size()), out);
        self.position_ += count;
        return tmsize_t(count);
    }

    static toff_t Seek(thandle_t handle, toff_t offset, int origin)
    {
        MemoryTiff& self = From(handle);
        const std::size_t base = origin == SEEK_CUR   ? self.position_
                                 : origin == SEEK_END ? self.data_.size()
                                                      : 0;
        return self.position_ = base + offset;
    }

    ByteView data_;
    std::size_t position_ = 0;
    bool tablePadded_ = false;
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff_{nullptr, TIFFClose};
};

template <typename Value>
Value Field(TIFF* tiff, std::uint32_t tag, Value fallback)
{
    TIFFGetField(tiff, tag, &fallback);
    return fallback;
}

void ReadDescription(TIFF* tiff, TiffInfo& info)
{
    using std::uint16_t, std::uint32_t;
    info.bigEndian = TIFFIsBigEndian(tiff) != 0;
    info.imageWidth = Field<uint32_t>(tiff, TIFFTAG_IMAGEWIDTH, 0);
    info.imageLength = Field<uint32_t>(tiff, TIFFTAG_IMAGELENGTH, 0);
    info.imageDepth = Field<uint32_t>(tiff, TIFFTAG_IMAGEDEPTH, 1);
    info.bitsPerSample = Field<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    info.samplesPerPixel = Field<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    info.compression = TiffCompression(Field<uint16_t>(tiff, TIFFTAG_COMPRESSION, 1));
    info.photometric = Field<uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    if (Field<uint16_t>(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) == FILLORDER_LSB2MSB)
        info.fillOrder = BitOrder::LowFirst;
    info.planarConfiguration = Field<uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (info.compression == TiffCompression::Group3)
        info.group3Options = Field<uint32_t>(tiff, TIFFTAG_GROUP3OPTIONS, 0);
    info.xResolution = Field<float>(tiff, TIFFTAG_XRESOLUTION, 0);
    info.yResolution = Field<float>(tiff, TIFFTAG_YRESOLUTION, 0);
    info.resolutionUnit =
        TiffResolutionUnit(Field<uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH));
    info.scanLineSize = TIFFScanlineSize64(tiff);

    uint16_t* channels[3] = {};
    if (info.bitsPerSample <= 16 &&
        TIFFGetField(tiff, TIFFTAG_COLORMAP, &channels[0], &channels[1], &channels[2]) != 0) {
        for (const uint16_t* channel : channels)
            info.colorMap.insert(info.colorMap.end(), channel, channel + (1 << info.bitsPerSample));
    }
}

void ReadTiles(const MemoryTiff& file, TiffInfo& info)
{
    TIFF* const tiff = file.Handle();
    const bool tiled = TIFFIsTiled(tiff) != 0;
    info.rowsPerStrip = Field(tiff, TIFFTAG_ROWSPERSTRIP, info.imageLength);
    info.tileWidth = tiled ? Field(tiff, TIFFTAG_TILEWIDTH, 0u) : info.imageWidth;
    info.tileLength =
        tiled ? Field(tiff, TIFFTAG_TILELENGTH, 0u) : std::min(info.rowsPerStrip, info.imageLength);
    info.tileDepth = tiled ? Field(tiff, TIFFTAG_TILEDEPTH, 1u) : info.imageDepth;
    info.tileSize = tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);

    // No file lists more tiles than it has bytes.
    const auto count = std::uint32_t(std::min<std::size_t>(
        tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff), info.data.size()));
    for (std::uint32_t i = 0; i < count; ++i) {
        info.offsets.push_back(TIFFGetStrileOffset(tiff, i));
        info.byteCounts.push_back(TIFFGetStrileByteCount(tiff, i));
    }
    // Made-up entries would pass for tiles that are left out on purpose.
    while (file.TablePadded() && !info.offsets.empty() && info.offsets.back() == 0) {
        info.offsets.pop_back();
        info.byteCounts.pop_back();
    }
}

} // namespace

double TiffInfo::UnitsPerInch() const
{
    switch (resolutionUnit) {
    case TiffResolutionUnit::Inch: return 1;
    case TiffResolutionUnit::Centimetre: return 2.54;
    default: return 0;
    }
}

std::optional<TiffInfo> ReadTiffDirectory(ByteView data)
{
    const MemoryTiff file(data);
    if (file.Handle() == nullptr)
        return std::nullopt;
    TiffInfo info;
    info.data = data;
    ReadDescription(file.Handle(), info);
    ReadTiles(file, info);
    // A CALS body calls its Group 4 data uncompressed, and libtiff "corrects" the counts to that.
    if (HasSignature(data, 0, CalsTiffSignature) && info.compression == TiffCompression::None)
        std::ranges::fill(info.byteCounts, 0);
    return info;
}

std::optional<TiffInfo> ReadTiffInfo(ByteView file)
{
    if (!HasSignature(file, 0, CalsSignature) ||
        !HasSignature(file, CalsTiffOffset, CalsTiffSignature))
        return ReadTiffDirectory(file);
    std::optional<TiffInfo> info = ReadTiffDirectory(file.subspan(CalsTiffOffset));
    if (info && info->compression == TiffCompression::None)
        info->compression = TiffCompression::Group4;
    return info;
}

} // namespace imaging
