// Opening and closing a drawing: mapping its file, telling its format, and reading what its
// header says about its size.
#pragma once

#include "graphics/text/keywords.h"
#include "records/image.h"
#include "records/label_info.h"

#include <functional>

namespace graphics {

/// The formats that a program opens. Each takes in those before it.
enum class FormatSupport {
    Rendered,   ///< CALS, TIFF, labels, text and vector code: the print engine
    Documents,  ///< also layered documents and DWF: the document library
    Convertible ///< also everything that has a converter: the main program
};

struct OpenOptions {
    FormatSupport formats = FormatSupport::Documents;
    /// A plot-control header is skipped, but does not set `PlotControlFlag`.
    bool ignorePlotControl = false;
    /// The look of a plain-text drawing.
    records::LABEL_INFO textSheet = records::DefaultTextSheet();
    /// For measuring texts and labels.
    LabelContext labels;

    /// Called for a plot file or CAD drawing (`Data` is mapped, except for CAD formats) to put its
    /// converter's options into `DecoderState`. May throw.
    std::function<void(records::Image&)> startConverter;
    /// Called for a layered document to take over the settings of its first page. It sets the
    /// format to `None` when the document holds no drawing. May throw.
    std::function<void(records::Image&)> startDocument;
};

/// Makes `Data` the drawing's bytes, behind any plot-control header, unless it is already. Throws
/// when the file cannot be read.
void MapDrawingData(records::Image& drawing);
void DetectFileEnd(records::Image& drawing);
/// Sets `FileStatus` from the drawing's file, and leaves it as it was when there is none.
void ReadFileStatus(records::Image& drawing);

/// Sets `FileFormat`. A file that is missing or empty is `Unknown`, unless its extension says
/// otherwise; a plot of a few dozen bytes is known by its content like any other. The file stays
/// mapped for the formats that are read from it next.
void DetectImageFile(records::Image& drawing, const OpenOptions& options = {});

/// Fills in size, extents and resolution, and sets `DecoderState` to the format's record:
/// `imaging::CalsInfo`, `imaging::TiffInfo`, `records::LABEL_INFO` or `imaging::JuvHeader`. When it
/// throws, with the reason, the format has become `None`.
void StartImageDecoder(records::Image& drawing, const OpenOptions& options = {});
void FileFormatEnd(records::Image& drawing);

[[nodiscard]] bool IsOpen(const records::Image& drawing);

/// Detects and starts a drawing that is not open and whose format is neither `None` nor `Unknown`.
/// When it throws, the drawing is closed and its format is `None`; the error's code is the number
/// of the reason's text. `Image::Close` undoes it.
void OpenDrawing(records::Image& drawing, const OpenOptions& options = {});

/// The same, but a failure is told to the operator and gives false.
bool ValidatePImage(records::Image& drawing, const OpenOptions& options = {});

/// As OpenDrawing, and it also throws unless the drawing can be rendered as it is.
void OpenToRender(records::Image& drawing, const OpenOptions& options = {});

/// An open, visible drawing of `path`, unscaled on paper of its own size and resolution. Throws
/// unless the file can be rendered as it is.
[[nodiscard]] records::Image DrawingOfFile(const std::string& path,
                                           const OpenOptions& options = {});

/// CALS, TIFF, labels and text: what is always drawn into bands.
[[nodiscard]] bool IsRasterImageFormat(records::FileFormat format);
/// Those and vector code.
[[nodiscard]] bool IsRenderedFormat(records::FileFormat format);

/// The name of the file that vector code was made from. Nothing for any other drawing, and when
/// the head cannot be read.
[[nodiscard]] std::optional<std::string> GetJuvHeaderTitle(const records::Image& drawing);

/// What the keywords of `label` refer to: its parent, or itself when it has none.
[[nodiscard]] LabelSubject SubjectOfLabel(const records::Image& label);

} // namespace graphics
