// Puts drawings out as raster files, HP-GL/2 or PostScript, to files, a port or a raw printer.
//
//     PlotOutput output(settings);            // one for each print run
//     output.BeginSet(sheets, jobName);
//     for (Image& drawing : drawings)
//         output.PlotImageToOutput(drawing, format);
//     output.EndSet();
#pragma once

#include "graphics/drawing/prepare.h"
#include "graphics/output/output_folder.h"
#include "graphics/output/sheet.h"
#include "records/destination.h"
#include "records/printer_options.h"

namespace graphics {

class PostScriptWriter;

struct OutputSettings {
    /// `RasterFile` and its variants, `Wuq`, `Hpgl2` or `PostScript`.
    records::Destination destination = records::Destination::RasterFile;
    records::PrinterOptions printer;
    /// In place of `RunCompression(printer)`.
    std::optional<Compression> compression;

    bool allowAutoRotate = true;
    bool invert = false;
    bool rtlGroup4 = false;
    int xRtlAdjust = 0;
    /// The PostScript printer understands the choice of a tray.
    bool selectsTrays = false;
    /// The files that earlier runs of the same job wrote, as they were when written: the only
    /// ones that sheets and the job file may replace, and only while they are unchanged. Any other
    /// file in their way is kept, and they take a free name.
    std::vector<platform::FileInfo> ownEarlierFiles;

    PrepareOptions prepare;
    PageOptions page;
    BandOptions bands;
};

struct PlotResult {
    /// False when the format cannot be printed or the drawing not prepared. Nothing was written.
    bool printed = false;
    /// The file really written, which may have had to take another name. Empty for a stream.
    std::string file;
    /// With `WriteJobFile`: the "OUTPUT.JOB" as which the caller is to save the drawing's job, or
    /// the free name that it took, such as "OUTPUT_1.JOB". The same for every drawing of a run.
    std::string jobFile;
};

/// The compression that the options choose for raster output.
[[nodiscard]] Compression RunCompression(const records::PrinterOptions& options);

/// Opens and prepares a drawing and its visible members. Returns what is to be rendered, which for
/// a layered document is its page, or null when the drawing cannot be printed. Throws for a member
/// that cannot: the sheet would be incomplete.
[[nodiscard]] records::Image* PrepareForOutput(records::Image& drawing,
                                               const PrepareOptions& options);

/// The printer or the port that the options name; null when they say files.
[[nodiscard]] std::unique_ptr<Channel> OpenStreamChannel(const records::PrinterOptions& options,
                                                         const std::string& documentName);

/// An output that cannot be opened or written throws a platform::Error that names it.
class PlotOutput {
public:
    explicit PlotOutput(OutputSettings settings);
    ~PlotOutput();

    /// May be changed between drawings.
    [[nodiscard]] OutputSettings& Settings() { return settings_; }
    /// A run should `Protect` the files of all its drawings before it puts out the first.
    [[nodiscard]] OutputFiles& Files() { return files_; }

    /// `Wuq` is sent the set header. PostScript for a printer or port, without `UseCopiesField`,
    /// begins one document of `sheets` pages. For any other output the calls on sets do nothing.
    void BeginSet(int sheets, const std::string& jobName);
    /// Comes before the last drawing of a set: `Wuq` is sent the closing header.
    void AnnounceLastDrawing();
    /// While this holds, no sheet of the set is delivered until `EndSet` has returned.
    [[nodiscard]] bool HoldsSet() const { return setWriter_ != nullptr; }
    void EndSet();

    /// Leaves the drawing closed, and but for its preparation unchanged. `outputName` takes the
    /// place of its file name in the name of an output file.
    [[nodiscard]] PlotResult PlotImageToOutput(records::Image& drawing, const SheetFormat& format,
                                               const std::string& outputName = {});

private:
    [[nodiscard]] bool Is(records::Destination kinds) const
    {
        return HasAny(settings_.destination, kinds);
    }
    [[nodiscard]] Compression RasterCompression() const;
    [[nodiscard]] SheetOptions OptionsFor(const records::Image& drawing) const;
    [[nodiscard]] std::string WantedFile(const records::Image& drawing,
                                         const std::string& outputName);
    void ProtectSources(const records::Image& drawing);
    void SendToWuq(const std::string& header) const;
    void Write(Sheet& sheet, Channel& channel, const std::string& title) const;
    void WriteIntoSet(Sheet& sheet);

    OutputSettings settings_;
    OutputFiles files_;
    std::unique_ptr<Channel> setChannel_;
    std::unique_ptr<PostScriptWriter> setWriter_;
};

} // namespace graphics
