#include "imaging/vectorcode/code_sink.h"
#include "platform/mapped_file.h"
#include "platform/messenger.h"
#include "plugins/ccplot/interpreter.h"
#include "plugins/converter/conversion.h"

using namespace plugins;

SHOPFLOOR_EXPORT ProcessCalcompFunction ProcessCalcomp;

int ProcessCalcomp(ConverterProgress progress, const char* input, const char* output,
                   std::int32_t resolution, int endOfRecord, int sync, int doubleSync,
                   int lookAhead)
{
    if (!input || !output)
        return BadInput;
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    const calcomp::Framing framing = {byte(endOfRecord), byte(sync), byte(doubleSync) != 0,
                                      byte(lookAhead) != 0};
    return platform::Guarded(BadInput, [&] {
        platform::MappedFile file;
        try {
            file = platform::MappedFile(input);
        } catch (const platform::Error&) {
            platform::Show({.message = "HPGL Mapping", .caption = "HPGL"});
            throw;
        }
        return RunConversion(input, file.Data(), [&](platform::ByteView content) {
            imaging::CodeFile plot(output);
            calcomp::Interpret({content, input, resolution, framing, progress}, plot);
            plot.Commit();
        });
    });
}

SHOPFLOOR_EXPORT int InitializeDll()
{
    return 1;
}
