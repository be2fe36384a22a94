#include "records/banner_settings.h"

#include "records/layout.h"

namespace records {

void BannerSettings::Describe(Layout& layout)
{
    layout.Path(0, BannerFile);
    layout.I32(260, SizeMode);
    layout.I32(264, Width);
    layout.I32(268, Height);
    layout.I32(272, TrailingEdge);
    layout.I32(276, PrintMode);
    layout.I32(280, Enabled);
    layout.I32(284, Media);
    layout.I32(288, AttachEnabled);
    layout.Path(292, AttachFile);
}

} // namespace records
