// Applies the input, as a plot-control header, to a drawing and to its pens.
#include "graphics/pens/pen_table.h"
#include "platform/bytes.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "records/image.h"
#include "records/label_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using plotengine::JdxInterpreter;
    records::Image drawing;
    records::LABEL_INFO textSheet;
    graphics::PenTable pens;
    for (JdxInterpreter interpreter : {JdxInterpreter(drawing, textSheet), JdxInterpreter(pens)}) {
        static_cast<void>(imaging::JdxParser().ParseJdxHeader(
            platform::AsText({data, size}), [&](std::uint16_t record, JdxInterpreter::Pairs pairs) {
                interpreter.JdxCallback(record, pairs);
            }));
    }
    return 0;
}
