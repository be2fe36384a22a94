// Parses the input as a plot-control header in every form. Seed: any header.
#include "imaging/jdxreader/jdx_parser.h"
#include "platform/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = platform::AsText({data, size});
    imaging::JdxParser parser;
    std::vector<imaging::keyValue> pairs;
    static_cast<void>(parser.ParseJdxHeader(text, imaging::JdxParser::Callback()));
    static_cast<void>(parser.ParseJdxHeader(text, pairs));
    static_cast<void>(parser.ParseBackJdxHeader(text, {}));
    return 0;
}
