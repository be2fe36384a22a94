#include "platform/error.h"
#include "platform/mapped_file.h"
#include "plugins/converter/conversion.h"
#include "plugins/hpgl/interpreter.h"
#include "plugins/hpgl/plot_files.h"

using namespace plugins;

SHOPFLOOR_EXPORT ProcessHpglFunction ProcessHpgl;

int ProcessHpgl(ConverterProgress progress, const char* input, char* output,
                std::int32_t resolution, std::uint8_t, std::uint8_t, std::uint8_t)
{
    if (!input || !output || resolution <= 0)
        return BadInput;
    return platform::Guarded(BadInput, [&] {
        const platform::MappedFile file(input);
        return RunConversion(input, file.Data(), [&](platform::ByteView content) {
            hpgl::PlotFiles plots(output);
            hpgl::Interpret({platform::AsText(content), input, resolution, progress},
                            [&](platform::Bytes stream) { plots.Add(std::move(stream)); });
            if (plots.IsEmpty())
                throw platform::FormatError("The file draws nothing.");
            output[plots.Keep().copy(output, ConverterPathSize - 1)] = '\0';
        });
    });
}
