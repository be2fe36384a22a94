#include "shopfloor/output/destination_choice.h"

#include <bit>

namespace shopfloor::output {

using records::Destination;

Destination ChooseDefaultDestination(Destination offered, Destination remembered)
{
    using enum Destination;
    if (std::has_single_bit(Bits(remembered)) && remembered != Publish &&
        HasAny(offered, remembered))
        return remembered;
    for (const Destination kind :
         {Marjel, Qyv, Wuq, RasterFile, Hpgl2, PostScript, NetworkPlotter, Controller, Xerox}) {
        if (HasAny(offered, kind))
            return kind;
    }
    return None;
}

} // namespace shopfloor::output
