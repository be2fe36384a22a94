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
            const std::size_t start = static_cast<std::size_t>(content.data() - file.Data().data());
            hpgl::Interpret({platform::AsText(content), input, resolution, progress,
                             [&](std::size_t passed) { file.PassedTo(start + passed); }},
                            plots);
            if (plots.IsEmpty())
                throw platform::FormatError("The file draws nothing.");
            output[plots.Keep().copy(output, ConverterPathSize - 1)] = '\0';
        });
    });
}
