#include "records/tarnix_plot_settings.h"

#include "records/layout.h"

namespace records {

void TarnixPlotSettings::Describe(Layout& layout)
{
    layout.U8(0, Converted);
    layout.U8(1, Loaded);
    layout.U8(2, LineTypes);
    layout.U8(3, PlotBy);
    layout.U8(4, TileMode);
    layout.Bits(5, 0, 4, UseMetric);
    layout.Bits(5, 4, 4, UseSavedExtents);
    layout.U16(6, Scale);
    layout.U16(8, ScaleNumerator);
    layout.Part(10, PlotOptions);
    layout.F64(16, Accuracy);
    layout.Text(24, 32, ViewName);
    layout.Text(56, 32, FontName);
    layout.Path(88, SHXPath);
    layout.Path(348, XREFPath);
    layout.Path(608, OutputPath);
    layout.U32(868, LastWord);
}

} // namespace records
