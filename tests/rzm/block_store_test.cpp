// Blocks added, grown, shrunk and deleted at random, against a simple model of what the document
// must hold; checked by the directory, by the sequential scan and by the independent reader.
#include "platform/files.h"
#include "platform/process.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "rzm/format/block_head.h"
#include "rzm/format/directory.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Bytes = platform::Bytes;

struct Model {
    std::vector<std::map<std::string, Bytes>> pageUsers;
    std::vector<Bytes> drawings;
    std::vector<Bytes> previews;
    std::map<std::string, Bytes> docUsers;
};

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    std::uint32_t Below(std::uint32_t n)
    {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }
    Bytes Data()
    {
        const std::uint32_t size = Below(4) == 0 ? Below(70'000) : Below(3000);
        Bytes bytes(size);
        const bool noise = Below(2) == 0;
        for (std::uint32_t n = 0; n < size; ++n)
            bytes[n] = noise ? static_cast<std::uint8_t>(engine_())
                             : static_cast<std::uint8_t>('a' + n % 5);
        return bytes;
    }

private:
    std::mt19937 engine_;
};

// The bytes a data getter hands out, freed again.
template <class Getter>
Bytes Get(Getter getter)
{
    std::uint32_t size = 0;
    std::uint8_t* bytes = getter(&size);
    Bytes copy = bytes ? Bytes(bytes, bytes + size) : Bytes{};
    CRZM::RZMFree(bytes);
    return copy;
}

void ExpectMatches(CRZM& document, const Model& model)
{
    ASSERT_EQ(document.GetNumPages(), model.drawings.size());
    for (std::uint32_t page = 0; page < model.drawings.size(); ++page) {
        EXPECT_EQ(
            Get([&](std::uint32_t* size) { return document.GetDrawing(page, nullptr, size); }),
            model.drawings[page])
            << page;
        EXPECT_EQ(
            Get([&](std::uint32_t* size) { return document.GetPreview(page, nullptr, size); }),
            model.previews[page])
            << page;
        ASSERT_EQ(document.GetNumUserBlocks(page), model.pageUsers[page].size());
        for (const auto& [name, data] : model.pageUsers[page])
            EXPECT_EQ(Get([&](std::uint32_t* size) {
                          return document.GetUserBlock(page, name.c_str(), nullptr, size);
                      }),
                      data)
                << name;
    }
    ASSERT_EQ(document.GetNumUserBlocks(), model.docUsers.size());
    for (const auto& [name, data] : model.docUsers)
        EXPECT_EQ(Get([&](std::uint32_t* size) {
                      return document.GetUserBlock(name.c_str(), nullptr, size);
                  }),
                  data)
            << name;
}

// The same document with an empty entry table, so that a reader must find every block itself.
std::string WithoutEntryTable(const std::string& path)
{
    Bytes file = platform::ReadFile(path);
    const std::uint32_t size = rzm::ReadTail(file);
    rzm::DirectoryProperties dir;
    std::vector<tagRZMDirEntry> entries;
    rzm::DecodeDirectory(platform::ByteView(file).last(size), dir, entries);
    file.resize(file.size() - size);
    const Bytes block = rzm::EncodeDirectory(dir, {});
    file.insert(file.end(), block.begin(), block.end());
    const std::string copy = path + ".scan";
    platform::ReplaceFile(copy, file);
    return copy;
}

TEST(BlockStore, ARandomRunOfChangesLeavesWhatTheModelHolds)
{
    const std::string path = test::Scratch("random.rzm").string();
    Random random(20261228);
    Model model;
    const char* names[] = {"alpha", "beta", "gamma", "delta"};
    auto document = std::make_unique<CRZM>(path.c_str(), nullptr, 1);
    for (int step = 0; step < 400; ++step) {
        const std::uint32_t pages = static_cast<std::uint32_t>(model.drawings.size());
        const std::uint32_t page = random.Below(pages + 1);
        const Bytes data = random.Data();
        const std::uint8_t compress = static_cast<std::uint8_t>(random.Below(2));
        const std::string name = names[random.Below(4)];
        const auto addPage = [&] {
            if (page == model.drawings.size()) {
                model.drawings.emplace_back();
                model.previews.emplace_back();
                model.pageUsers.emplace_back();
            }
        };
        switch (random.Below(6)) {
        case 0:
            if (data.empty())
                break;
            ASSERT_EQ(document->SetDrawing(page, nullptr, data.data(), data.size(), compress, 0),
                      1);
            addPage();
            model.drawings[page] = data;
            break;
        case 1:
            if (data.empty())
                break;
            ASSERT_EQ(document->SetPreview(page, 1, 1, nullptr, data.data(), data.size()), 1);
            addPage();
            model.previews[page] = data;
            break;
        case 2:
            if (data.empty())
                break;
            ASSERT_EQ(document->SetPageUserBlock(page, name.c_str(), nullptr, data.data(),
                                                 data.size(), compress, 0),
                      1);
            addPage();
            model.pageUsers[page][name] = data;
            break;
        case 3:
            if (page < pages) {
                const bool had = model.pageUsers[page].erase(name) > 0;
                EXPECT_EQ(document->DeleteUserBlock(page, name.c_str()), had ? 1 : 0);
            }
            break;
        case 4:
            if (data.empty())
                break;
            ASSERT_EQ(document->SetUserBlock(name.c_str(), nullptr, data.data(), data.size(),
                                             compress, 0),
                      1);
            model.docUsers[name] = data;
            break;
        default: {
            const bool had = model.docUsers.erase(name) > 0;
            EXPECT_EQ(document->DeleteUserBlock(name.c_str()), had ? 1 : 0);
            break;
        }
        }
        if (step % 100 == 99) {
            ASSERT_EQ(document->Close(), 1);
            document = std::make_unique<CRZM>(path.c_str(), nullptr, 1);
            ASSERT_TRUE(document->m_bOpen);
            SCOPED_TRACE(step);
            ExpectMatches(*document, model);
        }
    }
    ASSERT_EQ(document->Close(), 1);
    document.reset();

    CRZM byDirectory(path.c_str(), nullptr, 0);
    ASSERT_TRUE(byDirectory.m_bOpen);
    {
        SCOPED_TRACE("by directory");
        ExpectMatches(byDirectory, model);
    }
    const std::string scanned = WithoutEntryTable(path);
    CRZM byScan(scanned.c_str(), nullptr, 0);
    ASSERT_TRUE(byScan.m_bOpen);
    SCOPED_TRACE("by scan");
    ExpectMatches(byScan, model);

    const auto result = platform::RunProgram(
        {"python3", {test::SourcePath("tests/rzm/read_container.py").string(), path}});
    EXPECT_TRUE(result.Succeeded()) << result.output;
}

TEST(BlockStore, DamagedSizesFailTheOpenRatherThanMisleadIt)
{
    const std::string path = test::Scratch("sizes.rzm").string();
    const Bytes data(5000, 'q');
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.SetUserBlock("u", nullptr, data.data(), data.size(), 1, 0), 1);
        ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), data.size(), 1, 0), 1);
    }
    const std::string scan = WithoutEntryTable(path);
    const Bytes intact = platform::ReadFile(scan);
    // The first block's size: zero, past the file, and a data size its stream does not fill.
    struct Case {
        std::size_t at;
        std::uint32_t value;
    };
    for (const Case c : {Case{6, 0}, Case{6, 0x7FFFFFFF}, Case{10, 0xFFFFFF}}) {
        Bytes damaged = intact;
        rzm::BlockHead head = *rzm::BlockHead::Decode(platform::ByteView(damaged).subspan(4));
        if (c.at == 6)
            head.BlockSize = c.value;
        else
            head.HeaderSize = c.value;
        const auto encoded = head.Encode();
        std::copy(encoded.begin(), encoded.end(), damaged.begin() + 4);
        platform::ReplaceFile(scan, damaged);
        EXPECT_FALSE(CRZM(scan.c_str(), nullptr, 0).m_bOpen) << c.at << " " << c.value;
    }

    // A deflated block whose head promises more data than its stream holds reads as nothing.
    Bytes promised = platform::ReadFile(path);
    CRZM reader(path.c_str(), nullptr, 0);
    const tagRZMFileEntry* entry = &reader.Core().userBlocks[0];
    ASSERT_EQ(reader.GetUserBlockSize(0u), 5000u);
    const std::size_t at = entry->Offset;
    rzm::BlockHead head = *rzm::BlockHead::Decode(platform::ByteView(promised).subspan(at));
    head.DataSize = 6000;
    const auto encoded = head.Encode();
    std::copy(encoded.begin(), encoded.end(), promised.begin() + static_cast<std::ptrdiff_t>(at));
    const std::string lying = test::Scratch("lying.rzm").string();
    platform::ReplaceFile(lying, promised);
    CRZM opened(lying.c_str(), nullptr, 0);
    ASSERT_TRUE(opened.m_bOpen);
    std::uint32_t size = 0;
    EXPECT_EQ(opened.GetUserBlock(0u, nullptr, &size), nullptr);
}

} // namespace
