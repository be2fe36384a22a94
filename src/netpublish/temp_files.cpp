#include "netpublish/temp_files.h"

#include "netpublish/com_boundary.h"
#include "netpublish/errors.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/station.h"

#include <cerrno>
#include <optional>

namespace netpublish {
namespace {

constexpr int Attempts = 16;

/// Makes the file when nobody has; none when the name is taken.
std::optional<std::string> TryCreate(const std::string& path)
{
    try {
        platform::File file(path, platform::OpenMode::CreateNew);
        file.Close();
        return path;
    } catch (const platform::Error& error) {
        if (error.Code() == EEXIST)
            return std::nullopt;
        RaiseComError(NETPUB_E_TMP_PATH);
    }
}

std::string Tag()
{
    return platform::Guid::Generate().ToString().substr(0, 8);
}

std::string TempFolder()
{
    try {
        const std::string folder = platform::TempFolder();
        platform::CreateFolders(folder);
        return folder;
    } catch (const platform::Error&) {
        RaiseComError(NETPUB_E_TMP_PATH);
    }
}

} // namespace

std::string CreateTempFile(std::string_view prefix, std::string_view extension)
{
    const std::string folder = TempFolder();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = std::string(prefix) + Tag() + std::string(extension);
        if (auto path = TryCreate(platform::JoinPath(folder, name)))
            return *path;
    }
    RaiseComError(NETPUB_E_TMP_PATH);
}

std::string TempFileBaseName(std::string_view name, std::string_view fallback)
{
    const std::string_view base = name.substr(name.find_last_of("/\\") + 1);
    return std::string(base.empty() || base == "." || base == ".." ? fallback : base);
}

std::string CreateNamedTempFile(std::string_view name, std::string_view fallback)
{
    const std::string base = TempFileBaseName(name, fallback);
    const std::string folder = TempFolder();
    if (auto path = TryCreate(platform::JoinPath(folder, base)))
        return *path;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (auto path = TryCreate(platform::JoinPath(folder, Tag() + "-" + base)))
            return *path;
    }
    RaiseComError(NETPUB_E_TMP_PATH);
}

void RemoveTempFile(const std::string& path) noexcept
{
    if (!path.empty())
        (void)platform::RemoveFile(path);
}

} // namespace netpublish
