// A ZMF converter for files that are vector code already, or a word that says how to fail.
#include "platform/export.h"
#include "platform/files.h"

#include <stdexcept>

SHOPFLOOR_EXPORT int ProcessZMF(int (*progress)(int), const char* input, const char* output,
                                int resolution)
{
    const std::string content = platform::ReadTextFile(input);
    if (content.starts_with("throw"))
        throw std::runtime_error("Out of order");
    if (content.starts_with("refuse") || resolution != 6400)
        return 7;
    if (progress(50) == 0)
        platform::ReplaceFile(output, content);
    return 0;
}
