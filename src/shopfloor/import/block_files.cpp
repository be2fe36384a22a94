#include "shopfloor/import/block_files.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace shopfloor::importing {

using namespace platform;
using Id = tickets::TicketAttribute;

std::string FolderNamedBy(const std::string& ticketPath, const std::string& folder)
{
    return IsAbsolutePath(folder) ? folder : JoinPath(FolderOf(ticketPath), folder);
}

BlockFiles::BlockFiles(const tickets::CJobTicket& ticket, std::string ticketPath)
    : ticketPath_(std::move(ticketPath)), folder_(FolderOf(ticketPath_))
{
    for (int entry = 0; entry < ticket.CountEntries(); ++entry)
        blocks_.push_back(Find(ticket, entry));
}

BlockFiles::Block BlockFiles::Find(const tickets::CJobTicket& ticket, int entry) const
{
    const auto text = [&](Id id) { return ticket.GetBlockValue(entry, 0, id).Text(); };
    const auto inFolder = [&](Id folder, Id name) -> std::optional<std::string> {
        if (text(folder).empty())
            return std::nullopt;
        return JoinPath(FolderNamedBy(ticketPath_, text(folder)), text(name));
    };
    const std::string name = text(Id::Name);
    const auto beside = SafeJoin(folder_, name);
    const auto bare = SafeJoin(folder_, FileNameOf(name));
    for (const auto& place : {inFolder(Id::Directory, Id::Name), beside, bare,
                              inFolder(Id::OrigDirectory, Id::OrigName)}) {
        if (!place || !FileExists(*place))
            continue;
        // A queue deletes the ticket, so one that is its own drawing is copied.
        if (SamePath(*place, ticketPath_))
            return {WithExtension(name, ".PLT"), ticketPath_};
        const bool inPlace = place == beside || (bare && SamePath(*place, *bare));
        return {name, AbsolutePath(*place), inPlace};
    }
    return {name, std::nullopt};
}

std::string BlockFiles::TargetFor(const Block& block) const
{
    const auto wanted = SafeJoin(folder_, FileNameOf(block.name));
    if (!wanted)
        throw Error(fmt::format("\"{}\" is no name for a drawing's file.", block.name));
    // A file there, a block's or one that came with the ticket, is not ours to replace.
    return FirstFreeName(*wanted, [](const std::string& path) { return FileExists(path); });
}

std::string BlockFiles::Gather(int entry)
{
    const Block& block = blocks_.at(entry);
    if (!block.source)
        throw Error(fmt::format("The drawing \"{}\" was not found.", block.name));
    if (block.inPlace)
        return *block.source;
    if (!copies_.contains(*block.source)) {
        const std::string target = TargetFor(block);
        CopyFile(*block.source, target);
        copies_[*block.source] = target;
    }
    return copies_[*block.source];
}

} // namespace shopfloor::importing
