// The record behind an ImageKit handle. Units, modes and other codes are only stored here; the
// callers and converters give them their meaning. Flags are ints, and are kept as given.
#pragma once

#include "imaging/imagekit/bitmap_info.h"
#include "imaging/imagekit/text.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/guid.h"
#include "records/file_format.h"

#include <deque>
#include <variant>
#include <vector>

namespace imagekit {

/// What new and reset records start from.
struct Defaults {
    int paperWidth = 14'400;
    int paperHeight = 9'600;
    int paperHorzDpi = 400;
    int paperVertDpi = 400;
    Text penSet;
    int alignment = 0;
    int drawingXOffset = 0;
    int drawingYOffset = 0;
    int paperRotation = 0;
    int drawingRotation = 0;
    int units = 0;
    int cadUnits = 0;
    int cadPlotStyleOrPenSet = 1;
    int hpglResolution = 1016;
    int calcompResolution = 2032;
    int dwfDitherMethod = 2;
};

struct DrawingFile {
    Text name;
    std::uint32_t size = 0; ///< 0 while unknown.
    platform::FileTime modified;
    records::FileFormat format = records::FileFormat::None;
};

struct PageDrawing {
    int width = 0;
    int height = 0;
    int units = 0;
};

/// How a CAD drawing is plotted. Each layout has these settings, and the record has those in force.
struct CadPlot {
    Text layout;
    Text view;
    Text plotStyle;
    int orientation = 2;
    int plotBy = 4;
    int scaleMode = 2;
    double scaleNumerator = 1;
    double scaleDenominator = 1;
    int isModelSpace = 0;
    int isInitialized = 0;
    int canPlotByWindow = 0;
};

struct CadLayout {
    CadPlot plot;
    int paperWidth = 0;
    int paperHeight = 0;
    int units = 0;
    int wasLastActive = 0;
};

struct CadView {
    Text name;
    int isModelSpace = 0;
};

struct CadBlock {
    CadPlot plot;
    /// Resizing a deque leaves the remaining entries, and so their texts, where they are.
    std::deque<CadLayout> layouts;
    std::deque<CadView> views;
    int plotStyleOrPenSet = 0;
    double unscaledWidth = 0;
    double unscaledHeight = 0;
    int ctbOrStb = 0;
    Text password;
    Text references; ///< External references, newest first, each ended by CR LF.
    Text title;
    Text subject;
    Text author;
    Text revisionNumber;
};

struct CalcompBlock {
    int resolution = 0;
    std::int8_t endOfMessage = 0;
    std::int8_t sync = 0;
    int doubleSync = 0;
    int checksum = 0;
};

struct DwfPage {
    Text name;
    Text author;
    int rotation = 0;
};

struct DwfBlock {
    int versionMajor = 0;
    int versionMinor = 0;
    int ditherMethod = 0;
    std::vector<DwfPage> pages;
};

struct DocumentBlock {
    Text sheetName;
    Text description;
    Text author;
    Text revisionNumber;
    platform::Guid id;
    platform::Guid containerId;
    int hasStamps = 0;
};

struct RasterBlock {
    DrawingFile file;
    int viewCenterX = 0;
    int viewCenterY = 0;
    double viewScale = 1;
    BitmapInfo bitmap;
};

/// The values of the process state that the library tells apart. The converter raises the state;
/// the library only lowers it.
inline constexpr int Unprocessed = 0;
inline constexpr int Converted = 2;
inline constexpr int Placed = 3;

/// All that a copy of a record takes over.
struct Properties {
    explicit Properties(const Defaults& defaults);

    DrawingFile source;
    DrawingFile intermediate;
    DrawingFile processed;
    int processState = Unprocessed;

    std::uint32_t numPages = 1;
    std::uint32_t pageNumber = 0;
    std::vector<PageDrawing> pages; ///< Empty until the number of pages is set.

    Text penSet;
    int usesEmbeddedPens = 0;
    int visible = 1;
    int enabled = 1;
    int overlayType = 0;

    int paperWidth;
    int paperHeight;
    int paperHorzDpi;
    int paperVertDpi;
    int paperUnits;
    std::uint32_t paperRotation;
    double paperScale = 1;
    int mirrorPaper = 0;
    int flipPaper = 0;
    int detectPaperSize = 0;

    int drawingWidth = 0;
    int drawingHeight = 0;
    int drawingHorzDpi;
    int drawingVertDpi;
    int drawingUnits;
    std::uint32_t drawingRotation;
    double drawingScale = 1;
    int mirrorDrawing = 0;
    int flipDrawing = 0;
    int extentsMinX = 0;
    int extentsMinY = 0;
    int extentsMaxX = 0;
    int extentsMaxY = 0;

    int alignment;
    int drawingXOffset;
    int drawingYOffset;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
    int clipMethod = 0;
    int borderSize = 0;
    int leftMargin = 0;

    int hpglResolution;
    CadBlock cad;
    CalcompBlock calcomp;
    DwfBlock dwf;
    DocumentBlock document;
    RasterBlock raster;
};

/// Records form two levels: a top record, and the list of its children. No link owns its record.
struct ImageNode : Properties {
    explicit ImageNode(Properties properties) : Properties(std::move(properties)) {}

    ImageNode* parent = nullptr;
    ImageNode* previous = nullptr;
    ImageNode* next = nullptr; ///< A top record's first child, or a child's next sibling.

    /// The record's own pixels, or a buffer that the caller has lent.
    std::variant<platform::Bytes, platform::ByteSpan> pixels;
};

} // namespace imagekit
