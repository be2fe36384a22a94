// The entry points of the RasterDecode library. Our own code uses the classes behind them.
#pragma once

#include "imaging/rasterdecode/raster_info.h"
#include "imaging/rasterdecode/runs.h"
#include "platform/export.h"
#include "records/file_format.h"
#include "records/group4_runs.h"

namespace imaging {

enum class RowRenderer : std::uint8_t { Plain, Scaled, Pattern };

/// The band record with what the entry points keep between calls.
struct Group4State : records::Group4Runs {
    /// Owns the rows when `Group4Init` made them.
    records::BandBitmap memory;
    RowRenderer renderer = RowRenderer::Plain;
    int imageWidth = 0;
    int imageHeight = 0;
    /// How many rows the last row decoder went through.
    int row = 0;
    /// With `BandFlag::WhiteRuns`, the plain renderer paints these white before each row.
    Runs whiteRuns;
};

/// The room that the message of a TIFF decoder needs.
inline constexpr std::size_t TiffMessageSize = 28;

// Each function that returns an int gives 0 for success.

SHOPFLOOR_EXPORT int DetectFileFormat(const std::uint8_t* data, std::size_t size,
                                      records::FileFormat* format);
SHOPFLOOR_EXPORT int GetCalsInfo(const std::uint8_t* data, std::size_t size, CalsInfo* info);
/// The caller sets `data` and `bigEndian`.
SHOPFLOOR_EXPORT int GetTiffInfo(TiffInfo* info);
SHOPFLOOR_EXPORT void TiffEnd(TiffInfo* info);

/// 1: no state or no band; 2: the run length is above `MaxRowWidth`. The decoders keep their own
/// lists of runs, so none is made here, and none can fail to be.
SHOPFLOOR_EXPORT int Group4Init(Group4State* state, int width, int height, int clipWidth,
                                int clipHeight, int runLength);
SHOPFLOOR_EXPORT int Group4End(Group4State* state);
/// Chooses the renderer by the pattern table and the scale.
SHOPFLOOR_EXPORT Group4State* SetupGroup4(Group4State* state);
/// Whether the renderer is the scaled one. Positions are computed, so there is nothing to build.
SHOPFLOOR_EXPORT bool CalculateScaleTable(const Group4State* state);
/// The 32 rows of the process's fill mask.
SHOPFLOOR_EXPORT std::uint32_t* GetPatternAddress();
/// 256 values, one for each pen. The first says whether the mask is opaque.
SHOPFLOOR_EXPORT std::uint32_t* GetEffectsAddress();

// The row decoders paint up to `rows` rows, `rightEdge - x` pixels wide, at (x, y). They give 1
// for data that breaks the code or ends within a row. "MM" reads the low bit of a byte first.

SHOPFLOOR_EXPORT int Group4Decode(Group4State* state, const std::uint8_t* data, int rightEdge,
                                  int rows, int x, int y, const std::uint8_t* end);
SHOPFLOOR_EXPORT int Group4DecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge,
                                    int rows, int x, int y, const std::uint8_t* end);
SHOPFLOOR_EXPORT int Group3Decode(Group4State* state, const std::uint8_t* data, int rightEdge,
                                  int rows, int x, int y, const TiffInfo* tiff,
                                  const std::uint8_t* end);
SHOPFLOOR_EXPORT int Group3DecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge,
                                    int rows, int x, int y, const TiffInfo* tiff,
                                    const std::uint8_t* end);
SHOPFLOOR_EXPORT int Group32DDecode(Group4State* state, const std::uint8_t* data, int rightEdge,
                                    int rows, int x, int y, const TiffInfo* tiff,
                                    const std::uint8_t* end);
SHOPFLOOR_EXPORT int Group32DDecodeMM(Group4State* state, const std::uint8_t* data, int rightEdge,
                                      int rows, int x, int y, const TiffInfo* tiff,
                                      const std::uint8_t* end);
// The rows of these two are as wide as the TIFF's tiles, and all `rows` of them must be there.

/// The high word of the result is the count of rows.
SHOPFLOOR_EXPORT int UncompressedDecode(Group4State* state, const std::uint8_t* data, int rightEdge,
                                        int rows, int x, int y, const TiffInfo* tiff,
                                        const std::uint8_t* end);
SHOPFLOOR_EXPORT int PackBitsDecode(Group4State* state, const std::uint8_t* data, int unused,
                                    int rows, int x, int y, const TiffInfo* tiff,
                                    const std::uint8_t* end);

// These paint a whole raster at the state's offsets; what can be read is painted even on failure.

SHOPFLOOR_EXPORT int GoCalsGo(Group4State* state, const CalsInfo* info);
SHOPFLOOR_EXPORT int TiffDecodeGroup4(Group4State* state, const TiffInfo* info, char* message);
SHOPFLOOR_EXPORT int TiffDecodeGroup3(Group4State* state, const TiffInfo* info, char* message);
SHOPFLOOR_EXPORT int TiffDecodeUncompressed(Group4State* state, const TiffInfo* info,
                                            char* message);
SHOPFLOOR_EXPORT int TiffDecodePackBits(Group4State* state, const TiffInfo* info, char* message);

} // namespace imaging
