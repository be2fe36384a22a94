// Plot preferences blocks: a block that is taken is written again as it was read, and a refused
// one changes nothing. Values are compared by their bytes: a block may hold a double that is not
// a number, which equals nothing, itself included.
#include "rzm/pictures/plot_prefs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ByteView block(data, size);
    rzm::CRZMPlotPrefs prefs;
    prefs.Values().tag7 = "before";
    const rzm::CRZMPlotPrefs before = prefs;
    if (!prefs.SetPlotPrefs(block)) {
        if (!(prefs == before))
            std::abort();
        return 0;
    }
    const platform::Bytes written = prefs.GetPlotPrefs();
    if (written.size() != prefs.GetPlotPrefsSize())
        std::abort();
    rzm::CRZMPlotPrefs again;
    if (!again.SetPlotPrefs(written) || again.GetPlotPrefs() != written)
        std::abort();
    return 0;
}
