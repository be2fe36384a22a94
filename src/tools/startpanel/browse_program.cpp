#include "tools/startpanel/browse_program.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "uistrings/startpanel.h"

#include <cerrno>

namespace startpanel {

std::string FilesFolder(const std::string& programFolder)
{
    return platform::JoinPath(programFolder, "files");
}

std::string BrowseDatabase(const std::string& files, std::string_view code)
{
    const std::string name = "brows" + std::string(code) + ".dbd";
    const auto path = platform::SafeJoin(files, name);
    return path && platform::CanReadFile(*path) ? name : "browseng.dbd";
}

std::optional<platform::Message> StartBrowseProgram(const std::string& files, std::string_view code)
{
    if (!platform::FolderExists(files))
        return msg::PanelNoSuchFolder(BrowseProgram);
    const std::string program = platform::JoinPath(files, BrowseProgram);
    try {
        (void)platform::StartDetached({.program = program,
                                       .arguments = {"-q", "-c", BrowseDatabase(files, code)},
                                       .workingFolder = files});
        return std::nullopt;
    } catch (const platform::SystemError& failure) {
        switch (failure.Code()) {
        case ENOENT: return msg::PanelProgramNotFound(BrowseProgram);
        case ENOTDIR: return msg::PanelNoSuchFolder(BrowseProgram);
        case ENOMEM: return msg::PanelOutOfMemory;
        default: return msg::PanelCannotStart(BrowseProgram);
        }
    } catch (...) {
        platform::LogCurrentFailure();
        return msg::PanelCannotStart(BrowseProgram);
    }
}

} // namespace startpanel
