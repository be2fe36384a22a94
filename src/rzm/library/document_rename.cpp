#include "rzm/library/document_rename.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/document_names.h"
#include "rzm/pictures/library_error.h"

namespace rzm {
namespace {

constexpr std::size_t NameRoom = 260;

} // namespace

std::optional<std::string> UpdateRZMName(const std::string& path, const std::string& password)
{
    LastError() = LibraryError::None;
    if (!platform::CanReadFile(path)) {
        Fail(LibraryError::NotOpen);
        return std::nullopt;
    }
    CRZM document(path.c_str(), password.c_str(), 1);
    if (!document.m_bOpen) {
        Fail(LibraryError::NotOpen);
        return std::nullopt;
    }
    const std::string sheet = document.GetDirSheet();
    std::optional<platform::SystemTime> time = TimeOfName(path);
    if (!time) {
        platform::FileTime created;
        document.GetCreationFileTime(created);
        const auto moment = platform::FromFileTime(created);
        time = platform::ToUtc(moment.value_or(platform::Now()));
        time->milliseconds = 0;
    }
    const auto name = GenerateRZMFileName(sheet, *time, NameRoom);
    if (!name || !document.Close())
        return std::nullopt;

    const auto slash = path.find_last_of("\\/");
    const std::string renamed =
        (slash == path.npos ? std::string() : path.substr(0, slash + 1)) + *name;
    if (platform::CompareNoCase(renamed, path) == 0)
        return path;
    try {
        // Another document of that name is someone's work: it is never replaced.
        platform::MoveFile(path, renamed, platform::IfExists::Fail);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
    return renamed;
}

} // namespace rzm
