// Version resources of PE files: reading and stamping may fail, but stay inside the file.
#include "basekit/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Bytes file(data, data + size);
    try {
        const std::u16string old = basekit::ReadFileVersion(file).value_or(u"");
        basekit::ReplaceFileVersion(file, std::u16string(old.size(), u'9'));
    } catch (const platform::Error&) {
    }
    return 0;
}
