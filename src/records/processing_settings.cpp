#include "records/processing_settings.h"

#include "records/layout.h"

namespace records {

void BatchPlotOptions::Describe(Layout& layout)
{
    layout.Bits(0, 0, 1, FillAdjust);
    layout.Bits(0, 1, 1, HideLines);
    layout.Bits(0, 2, 1, ThirdOption);
}

void CadProcessing::Describe(Layout& layout)
{
    layout.U8(0, PlotBy);
    layout.U8(1, TileMode);
    layout.Bits(2, 0, 4, UseMetric);
    layout.Bits(2, 4, 4, UseSavedExtents);
    layout.Part(3, PlotOptions);
    layout.U16(4, Scale);
    layout.U16(6, ScaleNumerator);
    layout.Text(8, 32, ViewName);
}

void TextProcessing::Describe(Layout& layout)
{
    layout.Bits(0, 0, 12, CharacterSpacing);
    layout.Bits(0, 12, 12, LineSpacing);
    layout.Bits(0, 24, 1, FillText);
    layout.Bits(0, 25, 7, FontSize);
    layout.I16(4, BaselineRotation);
    layout.I16(6, CharacterRotation);
    layout.Text(8, 32, FaceName);
}

void ProcessingSettings::Set(const CadProcessing& cad)
{
    std::ranges::copy(Encode(cad), bytes_.begin());
}

void ProcessingSettings::Set(const TextProcessing& text)
{
    std::ranges::copy(Encode(text), bytes_.begin());
}

void ProcessingSettings::Describe(Layout& layout)
{
    layout.Raw(0, bytes_);
}

} // namespace records
