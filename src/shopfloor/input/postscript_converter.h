// PostScript and PDF files, which an outside program turns into a TIFF file for each page.
#pragma once

#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

/// The drawing becomes page 1, and the job gains the others. A document that is not converted whole
/// is not converted at all. Gives a ConversionCode; throws when the pages cannot be stored.
[[nodiscard]] int RunPostScriptConverter(ConversionContext& context, records::Image& drawing);

} // namespace shopfloor
