#include "plugins/converter/conversion.h"

#include "imaging/rasterdecode/detect.h"
#include "platform/error.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace plugins {

ConverterResult RunConversion(const char* input, platform::ByteView file,
                              const std::function<void(platform::ByteView)>& convert)
{
    const auto fail = [input](ConverterResult result) {
        platform::LogError(
            fmt::format("Cannot convert {}: {}", input, platform::CurrentFailure().text));
        return result;
    };
    try {
        convert(file.subspan(imaging::PlotControlHeaderSize(file)));
        return Converted;
    } catch (const platform::Cancelled&) {
        return Stopped; // nothing was written, so nothing may count as converted
    } catch (const platform::FormatError&) {
        return fail(BadInput);
    } catch (...) {
        return fail(BadOutput);
    }
}

} // namespace plugins
