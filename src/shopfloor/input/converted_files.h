// The names of the vector-code files that converters write, and the frame that they all run in.
#pragma once

#include "shopfloor/input/converter_options.h"
#include "shopfloor/input/step_watch.h"

namespace shopfloor {

/// Reserves a name by making an empty file: NAME.JUV, or NAME.V1 to NAME.V99, in the folder for
/// converted files. In pre-process mode it is NAME.JUV in `folder` or beside the drawing, whether
/// that exists or not. The path is a native one.
[[nodiscard]] std::optional<std::string> MakeConvertedFileName(const records::Image& drawing,
                                                               const WorkingValues& values,
                                                               const std::string& folder = {});

/// Gives up the name of a failed conversion, so that retries do not use the names up.
void ReleaseConvertedFileName(std::string& path, const WorkingValues& values);

/// Names the output, lets `convert` write it, and switches the drawing to it. `convert` gets the
/// native paths of input and output, and gives a ConversionCode or a code of its own.
using VectorConversion =
    std::function<int(StepWatch&, const std::string& input, const std::string& output)>;
[[nodiscard]] int ConvertToVectorCode(ConversionContext& context, ConversionKind kind,
                                      ConverterOptions& options, records::Image& drawing,
                                      const VectorConversion& convert);

} // namespace shopfloor
