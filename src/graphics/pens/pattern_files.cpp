#include "graphics/pens/pattern_files.h"

#include "graphics/pens/patterns.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "uistrings/common.h"
#include "uistrings/pens.h"

namespace graphics {
namespace {

using records::FillPattern;
using records::FillPatternTable;

/// The whole entries of a file, at most `limit`.
std::vector<FillPattern> ReadEntries(const std::string& path, std::size_t limit)
{
    constexpr std::size_t magicSize = sizeof records::PatternFileMagic;
    platform::Bytes bytes;
    try {
        bytes = platform::ReadFileHead(path, magicSize + limit * FillPattern::StoredSize);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::InvalidFileName(path), error.Code());
    }

    platform::ByteReader reader(bytes);
    if (reader.Remaining() < magicSize || reader.U32() != records::PatternFileMagic)
        throw platform::FormatError(msg::NotAPatternFile(path));
    std::vector<FillPattern> entries;
    while (reader.Remaining() >= FillPattern::StoredSize)
        entries.push_back(records::Decode<FillPattern>(reader.Take(FillPattern::StoredSize)));
    return entries;
}

void WriteEntries(const std::string& path, platform::ByteView entries)
{
    try {
        platform::ReplaceFile(
            path, platform::ByteWriter().U32(records::PatternFileMagic).Put(entries).View());
    } catch (const platform::Error& error) {
        throw platform::Error(msg::InvalidFileName(path), error.Code());
    }
}

} // namespace

void LoadPatternSet(FillPatternTable& table, const std::string& path)
{
    const auto entries = ReadEntries(path, FillPatternTable::Count);
    std::ranges::copy(entries, table.Patterns.begin());
    if (entries.size() < FillPatternTable::Count)
        throw platform::FormatError(msg::NotAPatternFile(path));
}

void SavePatternSet(const FillPatternTable& table, const std::string& path)
{
    WriteEntries(path, records::Encode(table));
}

FillPattern LoadPatternFile(const std::string& path)
{
    const auto entries = ReadEntries(path, 1);
    if (entries.empty())
        throw platform::FormatError(msg::NotAPatternFile(path));
    return entries.front();
}

void SavePatternFile(const FillPattern& pattern, const std::string& path)
{
    WriteEntries(path, records::Encode(pattern));
}

FillPatternTable LoadStartupPatterns(const std::string& configuredPath)
{
    FillPatternTable table = BuiltInPatterns();
    try {
        LoadPatternSet(table, !configuredPath.empty() && platform::FileExists(configuredPath)
                                  ? configuredPath
                                  : platform::JoinPath(platform::ProgramFolder(), "DEFAULT.SET"));
    } catch (const platform::Error& error) {
        platform::Tell(error.GetMessage());
    }
    return table;
}

void LoadNewPenSet(FillPatternTable& table, const std::string& path)
{
    try {
        std::ranges::copy(ReadEntries(path, FillPatternTable::Count), table.Patterns.begin());
    } catch (const platform::Error&) {
        table = BuiltInPatterns();
    }
}

} // namespace graphics
