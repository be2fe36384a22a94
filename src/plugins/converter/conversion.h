#pragma once

#include "platform/bytes.h"
#include "plugins/converter/converter.h"

#include <functional>

namespace plugins {

/// Runs `convert` on a plot file's content, which begins behind any plot-control header. What it
/// throws is logged and becomes the result: a platform::FormatError blames the input.
ConverterResult RunConversion(const char* input, platform::ByteView file,
                              const std::function<void(platform::ByteView content)>& convert);

} // namespace plugins
