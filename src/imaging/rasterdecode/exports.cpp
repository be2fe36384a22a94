#include "imaging/rasterdecode/exports.h"

#include "imaging/rasterdecode/detect.h"
#include "imaging/rasterdecode/raster_reader.h"
#include "imaging/rasterdecode/row_painter.h"
#include "platform/error.h"

namespace imaging {
namespace {

using records::Group4Runs;
namespace BandFlag = records::BandFlag;

constexpr int Failed = 1;
constexpr int RunLengthTooLarge = 2;

records::RasterFill patternTable;
std::array<std::uint32_t, 256> effectsTable;

/// The band as the chosen renderer paints it.
Group4Runs RenderedBand(const Group4State& state)
{
    Group4Runs band = state;
    const bool patterned = state.renderer == RowRenderer::Pattern;
    band.fill = {};
    if (patterned)
        band.fill = {patternTable.mask, effectsTable.front() != 0};
    if (state.renderer != RowRenderer::Scaled && !(patterned && state.Has(BandFlag::Scale)))
        band.SetScale(1);
    return band;
}

struct RowRequest {
    const std::uint8_t* data;
    const std::uint8_t* end;
    int rightEdge;
    int rows;
    int x;
    int y;

    int Width() const { return int(std::clamp<std::int64_t>(0LL + rightEdge - x, 0, INT32_MAX)); }
};

/// The coded rows stop once they have passed the clipped rows; rows stored as their bits are all
/// read.
int DecodeRows(Group4State& state, const RowRequest& request, const RowFormat& format,
               bool setBitsAreWhite = false)
{
    const bool stopsPastClip = state.Has(BandFlag::ClipRows) &&
                               format.coding != RowCoding::Uncompressed &&
                               format.coding != RowCoding::PackBits;
    state.xOffset = request.x;
    state.yOffset = request.y;
    state.row = 0;
    return platform::Guarded(Failed, [&] {
        const auto decoder = RowDecoder::Create(format);
        if (!decoder || request.end < request.data)
            return Failed;
        decoder->Start({request.data, request.end});
        const RowPainter painter(RenderedBand(state));
        const bool whitens = state.Has(BandFlag::WhiteRuns) && state.renderer == RowRenderer::Plain;
        std::vector<std::int32_t> inverted;
        for (; state.row < request.rows && !decoder->AtEnd(); ++state.row) {
            if (stopsPastClip && painter.IsPast(state.row))
                break;
            const std::optional<Runs> runs = decoder->NextRow();
            if (!runs)
                return Failed;
            if (whitens)
                painter.Erase(state.row, state.whiteRuns);
            if (setBitsAreWhite)
                InvertRuns(*runs, format.width, inverted);
            painter.Paint(state.row, setBitsAreWhite ? inverted : *runs);
        }
        return 0;
    });
}

int DecodeFaxRows(Group4State& state, const RowRequest& request, RowCoding coding, BitOrder order)
{
    return DecodeRows(state, request, {coding, request.Width(), order});
}

RowCoding OneDimensionalCoding(const TiffInfo* tiff)
{
    return tiff != nullptr && tiff->group3Options == TiffInfo::ModifiedHuffmanRows
               ? RowCoding::ModifiedHuffman
               : RowCoding::Group3;
}

int DecodeBitRows(Group4State& state, const RowRequest& request, RowCoding coding,
                  const TiffInfo& tiff)
{
    const int result = DecodeRows(state, request, {coding, int(tiff.tileWidth), tiff.fillOrder},
                                  tiff.photometric != 0);
    return state.row < request.rows ? Failed : result;
}

std::optional<RasterFault> PaintRaster(Group4State& state, std::optional<RasterReader> reader)
{
    if (!reader)
        return RasterFault{Failed, "Unsupported raster."};
    state.imageWidth = reader->Width();
    state.imageHeight = reader->Height();
    return reader->Paint(RenderedBand(state)) ? std::nullopt : reader->Fault();
}

int DecodeTiff(Group4State& state, const TiffInfo& info, TiffCompression as, char* message)
{
    const auto fault = platform::Guarded(std::optional(RasterFault{Failed, "Exception1"}), [&] {
        TiffInfo coded = info;
        if (as != TiffCompression::Group3 || info.compression != TiffCompression::ModifiedHuffman)
            coded.compression = as;
        return PaintRaster(state, RasterReader::Open(coded));
    });
    if (!fault)
        return 0;
    if (message != nullptr)
        message[fault->text.copy(message, TiffMessageSize - 1)] = '\0';
    return fault->code;
}

template <typename Info>
int Deliver(std::optional<Info> read, Info& info)
{
    if (!read)
        return Failed;
    info = std::move(*read);
    return 0;
}

} // namespace

int DetectFileFormat(const std::uint8_t* data, std::size_t size, records::FileFormat* format)
{
    constexpr auto Unreadable = int(0xC0020000);
    *format = records::FileFormat::Unknown;
    if (data == nullptr && size != 0)
        return Unreadable;
    return platform::Guarded(Failed, [&] {
        *format = DetectFormat({data, size});
        return 0;
    });
}

int GetCalsInfo(const std::uint8_t* data, std::size_t size, CalsInfo* info)
{
    return platform::Guarded(Failed, [&] { return Deliver(ReadCalsInfo({data, size}), *info); });
}

int GetTiffInfo(TiffInfo* info)
{
    return platform::Guarded(Failed, [&] {
        std::optional<TiffInfo> read = ReadTiffDirectory(info->data);
        if (read && read->bigEndian != info->bigEndian)
            return Failed;
        return Deliver(std::move(read), *info);
    });
}

void TiffEnd(TiffInfo* info)
{
    std::vector<std::uint64_t>().swap(info->offsets);
    std::vector<std::uint64_t>().swap(info->byteCounts);
    std::vector<std::uint16_t>().swap(info->colorMap);
}

int Group4Init(Group4State* state, int width, int height, int clipWidth, int clipHeight,
               int runLength)
{
    constexpr int LargestSide = 1 << 24;
    if (state == nullptr || width < 0 || height < 0 ||
        std::max({width, height, clipWidth}) > LargestSide)
        return Failed;
    if (runLength > MaxRowWidth)
        return RunLengthTooLarge;
    return platform::Guarded(Failed, [&] {
        state->memory = records::BandBitmap(width, height);
        static_cast<Group4Runs&>(*state) =
            Group4Runs::For(state->memory.Head(), clipWidth, clipHeight);
        return 0;
    });
}

int Group4End(Group4State* state)
{
    if (state != nullptr) {
        state->memory = {};
        state->bitmap = {};
    }
    return 0;
}

Group4State* SetupGroup4(Group4State* state)
{
    if (!patternTable.IsSolid())
        state->renderer = RowRenderer::Pattern;
    else if (state->FixedScale() != Group4Runs::FractionOne)
        state->renderer = RowRenderer::Scaled;
    else
        state->renderer = RowRenderer::Plain;
    return state;
}

bool CalculateScaleTable(const Group4State* state)
{
    return state->renderer == RowRenderer::Scaled;
}

std::uint32_t* GetPatternAddress()
{
    return patternTable.mask.data();
}

std::uint32_t* GetEffectsAddress()
{
    return effectsTable.data();
}

int Group4Decode(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                 int y, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, RowCoding::Group4,
                         BitOrder::HighFirst);
}

int Group4DecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                   int y, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, RowCoding::Group4,
                         BitOrder::LowFirst);
}

int Group3Decode(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                 int y, const TiffInfo* tiff, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, OneDimensionalCoding(tiff),
                         BitOrder::HighFirst);
}

int Group3DecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                   int y, const TiffInfo* tiff, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, OneDimensionalCoding(tiff),
                         BitOrder::LowFirst);
}

int Group32DDecode(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                   int y, const TiffInfo*, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, RowCoding::Group32D,
                         BitOrder::HighFirst);
}

int Group32DDecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                     int y, const TiffInfo*, const std::uint8_t* end)
{
    return DecodeFaxRows(*state, {data, end, rightEdge, rows, x, y}, RowCoding::Group32D,
                         BitOrder::LowFirst);
}

int UncompressedDecode(Group4State* state, const std::uint8_t* data, int rightEdge, int rows, int x,
                       int y, const TiffInfo* tiff, const std::uint8_t* end)
{
    const int result =
        DecodeBitRows(*state, {data, end, rightEdge, rows, x, y}, RowCoding::Uncompressed, *tiff);
    return state->row << 16 | result;
}

int PackBitsDecode(Group4State* state, const std::uint8_t* data, int unused, int rows, int x, int y,
                   const TiffInfo* tiff, const std::uint8_t* end)
{
    return DecodeBitRows(*state, {data, end, unused, rows, x, y}, RowCoding::PackBits, *tiff);
}

int GoCalsGo(Group4State* state, const CalsInfo* info)
{
    return platform::Guarded(
        Failed, [&] { return PaintRaster(*state, RasterReader::Open(*info)) ? Failed : 0; });
}

int TiffDecodeGroup4(Group4State* state, const TiffInfo* info, char* message)
{
    return DecodeTiff(*state, *info, TiffCompression::Group4, message);
}

int TiffDecodeGroup3(Group4State* state, const TiffInfo* info, char* message)
{
    return DecodeTiff(*state, *info, TiffCompression::Group3, message);
}

int TiffDecodeUncompressed(Group4State* state, const TiffInfo* info, char* message)
{
    return DecodeTiff(*state, *info, TiffCompression::None, message);
}

int TiffDecodePackBits(Group4State* state, const TiffInfo* info, char* message)
{
    return DecodeTiff(*state, *info, TiffCompression::PackBits, message);
}

} // namespace imaging
