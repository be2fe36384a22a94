// The format code that every drawing carries. Job files store these numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace records {

enum class FileFormat : std::int32_t {
    None = 0, ///< No file, or its decoder could not be started.
    Unknown = 1,
    PostScript = 2,
    CalComp = 3,
    Hpgl = 4,
    Hpgl2 = 5,
    Cals = 6,
    Dxf = 7, ///< Also DWG before release 13.
    TiffIntel = 8,
    TiffMotorola = 9,
    WordPerfectGraphic = 10,
    OleDocument = 11,
    Label = 12,
    VectorCode = 13,
    Cgm = 14,
    Dgn = 15,
    Zip = 16,
    CalsTiff = 17, ///< A CALS header in front of a TIFF-like body.
    Archive = 18,
    Bmp = 19,
    Jpeg = 20,
    Text = 23,
    Zmf = 24,
    KeywordTicket = 25,
    PlotControl = 26, ///< A JDX file.
    PlotParameters = 27,
    DwgR14 = 29,
    Pdf = 30,
    Png = 32,
    Dwg2000 = 33,
    Rzm = 34,
    Dwf = 35,
    Dwg2004 = 36,
};

constexpr bool IsTiff(FileFormat format)
{
    using enum FileFormat;
    return format == TiffIntel || format == TiffMotorola || format == CalsTiff;
}

constexpr bool IsTiffOrCals(FileFormat format)
{
    return IsTiff(format) || format == FileFormat::Cals;
}

constexpr bool IsHpgl(FileFormat format)
{
    return format == FileFormat::Hpgl || format == FileFormat::Hpgl2;
}

constexpr bool IsCad(FileFormat format)
{
    using enum FileFormat;
    return format == Dxf || format == DwgR14 || format == Dwg2000 || format == Dwg2004;
}

/// The word that names the format's key group: "HPGL2" for "FILE_PROCESSING/HPGL2/...".
std::string_view SettingsWord(FileFormat format);

} // namespace records
