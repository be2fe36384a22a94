// ZIP archives and split parts: unpacking may fail, but writes nothing outside its folder.
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/split_archive.h"
#include "platform/zip_archive.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    const TemporaryPath work = TemporaryPath::NewFolder(std::filesystem::temp_directory_path());
    const std::string input = work.Path() + "/input";
    const std::string folder = work.Path() + "/unpacked";
    File(input, OpenMode::CreateNew).Write(ByteView(data, size));
    CreateFolders(folder);

    try {
        JoinArchive(input, folder);
    } catch (const Error&) {
    }
    try {
        ALExtract(ALReadDir(input), folder);
    } catch (const Error&) {
    }
    if (ListFolder(work.Path()).size() != 2)
        std::abort();
    return 0;
}
