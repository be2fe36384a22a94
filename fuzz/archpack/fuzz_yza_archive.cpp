// Archives: unpacking may fail, but writes nothing outside its folder.
#include "archpack/unpacker.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    const ByteView archive(data, size);
    const TemporaryPath work = TemporaryPath::NewFolder(std::filesystem::temp_directory_path());
    try {
        archpack::ExtractEntries(archive, archpack::ReadArchiveDirectory(archive),
                                 work.Path() + "/unpacked", {});
    } catch (const Error&) {
    }
    if (!ListFolder(work.Path(), "*", Listing::Files).empty())
        std::abort();
    return 0;
}
