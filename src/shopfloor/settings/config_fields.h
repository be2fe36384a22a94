// What the pages of the configuration sheet show, and how it goes into the settings and back. A
// plain value, so that the sheet's arithmetic can be driven without a window.
#pragma once

#include "shopfloor/settings/configuration.h"

#include <array>
#include <span>
#include <string>

namespace shopfloor {

/// The selection of a list that stands for a stored value. A list that the operator left alone
/// writes nothing, so that a value that none of its entries names survives.
struct ListChoice {
    int index = -1;  ///< -1 for no selection.
    int atOpen = -1; ///< What the value showed as when the sheet was opened.

    [[nodiscard]] bool Changed() const { return index != atOpen; }
    static ListChoice Showing(int index) { return {index, index}; }
};

/// The values that the job-defaults lists offer, by their index.
namespace job_default_lists {
inline constexpr std::array<double, 12> Scales = {0,   0.25,  0.333, 0.354, 0.5, 0.707,
                                                  1.0, 1.414, 2.0,   2.83,  3.0, 4.0};
inline constexpr std::array<int, 11> Alignments = {0, 1, 2, 4, 8, 16, 32, 20, 36, 24, 40};
inline constexpr std::array<int, 5> BorderRemovals = {0, 20, 40, 100, 200};
/// Media codes from 1; the last two name no medium that is accounted.
inline constexpr int MediaEntries = 11;
enum Orientation { Upright, Turned90, Turned180, Turned270, Mirrored, OrientationCount };
} // namespace job_default_lists

struct GeneralFields {
    enum LoggingKind { AccountingOnly = 0, ExtendedAccounting = 1 };
    bool Logging = false;
    int LoggingKind = AccountingOnly;
    bool WeeklyDatabases = false;
    bool NegativePaper = false;
    bool PreventBlankJobInfo = false;
    records::Units Units = records::Units::Inches;
    int BandSizeSelection = 0; ///< 0..6: 256 KB to 16 MB.
};

struct JobDefaultFields {
    std::string PenSet;
    int Copies = 1;
    ListChoice Alignment, BorderRemoval, Media, Orientation, Scale;
    double PaperWidth = 0; ///< Inches.
    double PaperHeight = 0;
    bool AutoPaperSize = false;
};

struct FolderFields {
    std::string Converted, Jobs, Labels, Pens, Drawings, Scans;
    bool RetainDrawingPath = false;
};

struct PostScriptFields {
    enum ConverterKind { Interpreter = 1, Other = 2, Converter = 3 };
    std::string DumpFolder, InterpreterProgram, ConverterProgram, OtherProgram;
    int ConverterKind = Converter;
    int InterpreterResolution = 0; ///< Dots per inch.
    int ConverterResolution = 0;
};

struct CadFields {
    std::string BatchPlotProgram;
    int ConversionMode = 0;     ///< 0 the converter, 1 the CAD product's own batch program.
    std::string Oversize = "0"; ///< Percentages, as typed.
    std::string Undersize = "0";
};

/// The fields of every page, filled from the program's values whether or not a page is shown.
struct ConfigFields {
    /// The sheet's opener: every field from the settings.
    static ConfigFields Load(const Configuration& configuration);
    /// Puts every field into the program's values and the settings tree. A key that the server
    /// refuses throws with its name; what was written before it stays.
    void Save(Configuration& configuration);

    GeneralFields General;
    JobDefaultFields JobDefaults;
    FolderFields Folders;
    PostScriptFields PostScript;
    CadFields Cad;
    records::Units UnitsAtOpen = records::Units::Inches;
};

/// The bytes of a print band for a selection of the band-size list, and back.
[[nodiscard]] int BandSizeOfSelection(int selection);
[[nodiscard]] int BandSizeSelection(int bandSize);

/// A selection for each list of the job-defaults page, from what the drawing defaults hold.
[[nodiscard]] int ScaleIndex(double scale);
[[nodiscard]] int AlignmentIndex(records::Alignment alignment);
[[nodiscard]] int BorderRemovalIndex(int border);
[[nodiscard]] int OrientationIndex(const records::DrawingDefaults& drawing);

/// The PostScript resolutions that the converters accept.
inline constexpr int LeastInterpreterResolution = 200, GreatestInterpreterResolution = 1200;
inline constexpr int LeastConverterResolution = 50, GreatestConverterResolution = 800;

} // namespace shopfloor
