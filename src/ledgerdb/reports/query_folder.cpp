#include "ledgerdb/reports/query_folder.h"

#include "platform/file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/accounting_reports.h"

#include <fmt/format.h>

namespace ledgerdb::reports {
namespace {

constexpr std::string_view Extension = ".pqr";

std::string FileNameFor(std::string_view name)
{
    std::string safe;
    for (char c : name) {
        const bool forbidden = static_cast<unsigned char>(c) < 0x20 ||
                               std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        safe += forbidden ? '_' : c;
    }
    if (platform::Trim(safe, " .").empty())
        safe = "_" + safe;
    return safe;
}

CustomQuery ReadFile(const std::string& path)
{
    CustomQuery query;
    ReadQueryFile(platform::ReadTextFile(path), query);
    return query;
}

void WriteFile(const std::string& path, const CustomQuery& query, bool replace)
{
    platform::AtomicFileWriter file(path);
    file.Write(WriteQueryFile(query));
    if (replace)
        file.Commit();
    else
        file.CommitNew();
}

} // namespace

QueryFolder::QueryFolder(std::string folder) : folder_(std::move(folder))
{
    platform::CreateFolders(folder_);
    for (const platform::FileInfo& file :
         platform::ListFolder(folder_, "*", platform::Listing::Files)) {
        if (!platform::HasExtension(file.path, Extension))
            continue;
        try {
            entries_.push_back({file.path, ReadFile(file.path)});
        } catch (const platform::Error&) {
            platform::LogCurrentFailure();
        }
    }
}

std::pair<std::string, std::string> QueryFolder::FreeName(std::string_view name) const
{
    std::string used(name);
    for (int n = 1;; ++n) {
        const std::string path = platform::JoinPath(folder_, FileNameFor(used) + ".pqr");
        if (!platform::FileExists(path))
            return {path, used};
        used = fmt::format("{} ({})", name, n);
    }
}

std::size_t QueryFolder::Add(CustomQuery query)
{
    auto [path, name] = FreeName(query.name);
    query.name = std::move(name);
    WriteFile(path, query, false);
    entries_.push_back({std::move(path), std::move(query)});
    return entries_.size() - 1;
}

void QueryFolder::Update(std::size_t index, CustomQuery query)
{
    Entry& entry = entries_.at(index);
    if (query.name == entry.query.name) {
        WriteFile(entry.path, query, true);
        entry.query = std::move(query);
        return;
    }
    auto [path, name] = FreeName(query.name);
    query.name = std::move(name);
    WriteFile(path, query, false);
    const std::string old = std::exchange(entry.path, std::move(path));
    entry.query = std::move(query);
    if (!platform::RemoveFile(old))
        platform::LogWarning(
            fmt::format("The old query file {} stays beside its renamed copy.", old));
}

void QueryFolder::Remove(std::size_t index)
{
    const std::string& path = entries_.at(index).path;
    if (!platform::RemoveFile(path))
        throw platform::Error(msg::CannotDeleteQuery(path, "Check that it is not read-only."));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t QueryFolder::Import(const std::string& path)
{
    return Add(ReadFile(path));
}

void QueryFolder::Export(std::size_t index, const std::string& path) const
{
    WriteFile(path, entries_.at(index).query, true);
}

} // namespace ledgerdb::reports
