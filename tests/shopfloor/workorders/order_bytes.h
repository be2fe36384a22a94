// Where a job's order lies in its job file, for telling a confirmed order's bytes from the others.
#pragma once

#include "platform/files.h"
#include "platform/text.h"
#include "records/job_header.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace shopfloor::workorders {

/// The offset and length of each run of order fields in the job header.
inline constexpr std::pair<std::size_t, std::size_t> OrderFieldBytes[] = {
    {0, 1088},  {1088, 1024}, {2120, 8},   {2148, 80}, {2228, 20}, {2248, 160},  {2387, 1},
    {2388, 20}, {2408, 1025}, {3433, 160}, {3600, 41}, {3641, 80}, {3721, 1024}, {4753, 39},
    {4793, 39}, {4833, 82},   {4915, 41},  {4956, 2},  {4958, 768}};

/// Compares two saves of one job, whose header was decoded from `stored`: every changed byte is
/// the order's, and the edging mark (4832) and the first medium (the word at 2112) have changed.
inline void ExpectOnlyOrderBytesChanged(const std::string& before, const std::string& after,
                                        const std::vector<std::uint8_t>& stored)
{
    const std::vector<std::uint8_t> bytes = platform::ReadFile(test::Scratch(before));
    const auto start = std::ranges::search(bytes, std::span(stored).first(64)).begin();
    ASSERT_NE(start, bytes.end()) << "the header is in the file";
    const std::size_t header = static_cast<std::size_t>(start - bytes.begin());
    const std::string changed =
        test::Shell("cmp -l '" + before + "' '" + after + "' | awk '{print $1 - 1}'");
    ASSERT_FALSE(changed.empty());
    bool sawEdging = false, sawFirstMedia = false;
    for (const std::string& line : platform::Lines(changed)) {
        const std::size_t at = std::stoul(line) - header;
        const bool firstMedia = at >= 2112 && at < 2116;
        sawEdging |= at == 4832;
        sawFirstMedia |= firstMedia;
        const bool owned =
            at == 4832 || firstMedia || std::ranges::any_of(OrderFieldBytes, [at](auto field) {
                return at >= field.first && at < field.first + field.second;
            });
        EXPECT_TRUE(owned) << "byte " << at << " of the header";
    }
    EXPECT_TRUE(sawEdging);
    EXPECT_TRUE(sawFirstMedia);
}

/// Header bytes that no order field holds are all set, so that a change to any of them shows;
/// the edging mark and the first medium hold what a confirmed order replaces.
inline std::vector<std::uint8_t> FilledHeaderBytes()
{
    std::vector<std::uint8_t> stored(records::JobHeader::StoredSize);
    for (std::size_t at = 0; at < stored.size(); ++at)
        stored[at] = static_cast<std::uint8_t>(0x41 + at % 26);
    for (std::size_t at : {2112u, 2113u, 2114u, 2115u, 4832u})
        stored[at] = 3;
    return stored;
}

} // namespace shopfloor::workorders
