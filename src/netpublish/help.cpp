#include "netpublish/help.h"

#include "netpublish/html_file.h"
#include "netpublish/install_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <optional>
#include <string>

namespace netpublish {

platform::HRESULT ShowHelpContext(std::string_view book, std::uint32_t context,
                                  bool inInstallFolder)
{
    const std::optional<std::string> page =
        platform::Guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
            const std::string path = platform::ResolvePath(
                inInstallFolder ? platform::JoinPath(InstallFolder(), book) : std::string(book));
            if (!platform::CanReadFile(path))
                return std::nullopt;
            const std::optional<std::string> topic =
                platform::IniFile::Load(path).Find("Topics", std::to_string(context));
            if (!topic)
                return std::nullopt;
            // The book is a file like any other: its pages must lie below its folder.
            std::optional<std::string> page = platform::SafeJoin(platform::FolderOf(path), *topic);
            if (!page || !platform::FileExists(*page))
                return std::nullopt;
            return page;
        });
    return page ? OpenHtmlFile(*page) : platform::E_FAIL;
}

} // namespace netpublish
