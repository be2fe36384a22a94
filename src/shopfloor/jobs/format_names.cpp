#include "shopfloor/jobs/format_names.h"

#include "uistrings/input.h"
#include "uistrings/jobs.h"
#include "uistrings/settings_keys.h"
#include "uistrings/shopfloor_settings.h"

namespace shopfloor::jobs {
namespace {

using enum records::FileFormat;

platform::Message DisplayName(records::FileFormat format)
{
    if (records::IsCad(format))
        return msg::CadFileType;
    switch (format) {
    case Unknown: return "Unknown file";
    case PostScript:
    case Pdf: return msg::PostScriptFileType;
    case CalComp: return msg::CalCompFileType;
    case Hpgl: return msg::HpglFileType;
    case Hpgl2: return msg::Hpgl2FileType;
    case Cals: return msg::CalsFileType;
    case TiffIntel: return msg::TiffIntelFileType;
    case TiffMotorola: return msg::TiffMotorolaFileType;
    case WordPerfectGraphic: return msg::GraphicFileType;
    case OleDocument: return msg::OfficeFileType;
    case Label: return msg::LabelFileType;
    case VectorCode: return msg::VectorCodeFileType;
    case Cgm: return msg::CgmFileType;
    case Dgn:
    case PlotParameters: return msg::DgnFileType;
    case Zip: return msg::ZipFileType;
    case CalsTiff: return msg::CalsTiffFileType;
    case Text: return msg::TextFileType;
    case Rzm: return "Layered document";
    default: return msg::OtherFileType;
    }
}

platform::Message KindText(records::FileFormat format)
{
    if (records::IsCad(format))
        return msg::FormatCad;
    switch (format) {
    case PostScript: return msg::PostScriptKind;
    case Pdf: return msg::FormatPdf;
    case CalComp: return msg::CalCompKind;
    case Hpgl: return msg::HpglKind;
    case Hpgl2: return msg::FormatHpgl2;
    case Cals: return msg::ChoiceCals;
    case Label:
    case Text: return msg::TextKind;
    case VectorCode: return msg::VectorCodeKind;
    case Cgm: return msg::FormatCgm;
    case Dgn:
    case PlotParameters: return msg::FormatDgn;
    case Zip:
    case Archive: return msg::ArchiveKind;
    case Rzm: return msg::LayeredKind;
    default: return {};
    }
}

} // namespace

std::string GetFormatDisplayName(records::FileFormat format)
{
    return DisplayName(format).text;
}

void AppendFormatKindText(records::FileFormat format, std::string& text)
{
    text += KindText(format).text;
}

} // namespace shopfloor::jobs
