#include "records/file_format.h"

#include <utility>

namespace records {

std::string_view SettingsWord(FileFormat format)
{
    using enum FileFormat;
    static constexpr std::pair<FileFormat, std::string_view> Words[] = {
        {PostScript, "POSTSCRIPT"},
        {CalComp, "CALCOMP"},
        {Hpgl, "HPGL"},
        {Hpgl2, "HPGL2"},
        {Cals, "CALS"},
        {Dxf, "TARNIX"},
        {TiffIntel, "TIFF"},
        {TiffMotorola, "TIFF"},
        {CalsTiff, "TIFF"},
        {Cgm, "CGM"},
        {Dgn, "DGN"},
        {Text, "ASCII"},
        {DwgR14, "TARNIXR14"},
        {Pdf, "PDF"},
        {Dwg2000, "TARNIX_2000"},
        {Rzm, "RZM"},
        {Dwf, "DWF"},
        {Dwg2004, "TARNIX_2004"},
    };
    for (const auto& [known, word] : Words) {
        if (known == format)
            return word;
    }
    return "UNKNOWN";
}

} // namespace records
