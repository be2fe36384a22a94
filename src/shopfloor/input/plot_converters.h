// CalComp, HP-GL and ZMF files, which a library each turns into vector code. The functions give a
// ConversionCode or the library's own.
#pragma once

#include "shopfloor/input/conversion_context.h"
#include "shopfloor/input/converter_options.h"

namespace shopfloor {

/// Fills in the framing and the resolution; false, with nothing changed, when it finds no records.
bool DetectCalcompParameters(CalcompOptions& options, std::span<const std::uint8_t> data,
                             int usualResolution);

[[nodiscard]] int RunCalcompConverter(ConversionContext& context, CalcompOptions& options,
                                      records::Image& drawing);
[[nodiscard]] int RunHpglConverter(ConversionContext& context, HpglOptions& options,
                                   records::Image& drawing);
[[nodiscard]] int RunZmfConverter(ConversionContext& context, ConverterOptions& options,
                                  records::Image& drawing);

/// The paper of a page that an HP-GL file gave besides `converted`: chosen to fit the page when
/// its paper rule asks for a choice and its size is known, else the paper of `converted`.
void ChoosePagePaper(const records::Image& converted, records::Image& page, bool autoPaperSize);

/// Within a step of a conversion; the paths are native. Tells the operator of a failure.
[[nodiscard]] int ConvertZmfFile(const std::string& input, const std::string& output);

} // namespace shopfloor
