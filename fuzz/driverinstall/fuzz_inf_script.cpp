// INF scripts, as installation media bring them: opened, asked where files go, and run as the
// installer runs the driver's script. Whatever the script says, every file it places lies in the
// station's Windows folder.
#include "platform/file.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "tools/driverinstall/inf_script.h"
#include "tools/driverinstall/install_script.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// The installer's boxes, answered and forgotten.
class NoBoxes final : public platform::MessageSink {
public:
    platform::Answer Show(const platform::Box&) override { return platform::Answer::Ok; }
};

/// Aborts for a folder outside the station's Windows folder.
void CheckInWindows(const std::optional<std::string>& folder)
{
    if (!folder)
        return;
    const auto relative =
        fs::path(*folder).lexically_normal().lexically_relative(platform::WindowsFolder());
    if (relative.empty() || *relative.begin() == "..")
        std::abort();
}

/// Aborts for any file below `root` that is not one of the media's own.
void CheckOnlyMedia(const fs::path& root, const fs::path& media)
{
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory() && entry.path().parent_path() != media)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static NoBoxes boxes;
    platform::SetMessageSink(&boxes);
    if (size == 0)
        return 0;
    const char* className = data[0] & 1 ? "Printer" : nullptr;
    const platform::TemporaryPath work =
        platform::TemporaryPath::NewFolder(fs::temp_directory_path().string());
    const fs::path media = fs::path(work.Path()) / "media";
    const std::string script = (media / "qyv2000.inf").string();
    platform::CreateFolders(media.string());
    platform::File(script, platform::OpenMode::CreateNew).Write({data + 1, size - 1});
    platform::File((media / driverinstall::DriverFile).string(), platform::OpenMode::CreateNew)
        .Write(platform::AsBytes("driver"));

    int error = 0;
    if (const auto opened = driverinstall::InfScript::Open(script, className, error)) {
        for (const std::string_view file :
             {driverinstall::DriverFile, std::string_view("qyv2000.inf"), std::string_view("..")})
            CheckInWindows(opened->DestinationOf(file));
    }
    driverinstall::ExecuteInstallScript(media.string(), "qyv2000.inf", className);
    CheckOnlyMedia(work.Path(), media);
    std::error_code ignored;
    fs::remove_all(platform::WindowsFolder(), ignored);
    return 0;
}
