// Accessor rules that hold across families: setter kinds of the directory, what a read-only
// document allows, and headers in stored form travelling between documents.
#include "platform/files.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Bytes = platform::Bytes;

constexpr const char* Security = "0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9";

std::string Path(std::string_view name)
{
    return test::Scratch(name).string();
}

platform::FileTime At(std::uint64_t ticks)
{
    return platform::FileTime{ticks};
}

TEST(Accessors, SyncAndTimeOnlySettersReachTheFileAsTheirKindsSay)
{
    const std::string path = Path("kinds.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.AddNewPageToFile(), 1);
    }
    {
        // A time alone marks nothing, so it does not reach the file.
        CRZM document(path.c_str(), nullptr, 1);
        EXPECT_EQ(document.SetDirSheetModifiedFileTime(At(999)), 1);
    }
    platform::FileTime modified, header, time;
    {
        CRZM document(path.c_str(), nullptr, 1);
        document.GetDirSheetModifiedFileTime(time);
        EXPECT_NE(time, At(999));
        document.GetModifiedFileTime(modified);
        document.GetDirHeaderModifiedFileTime(header);
        // A sync setter rewrites the directory but moves neither time.
        EXPECT_EQ(document.SetDirLastSyncFileTime(At(12345)), 1);
    }
    {
        CRZM document(path.c_str(), nullptr, 1);
        document.GetDirLastSyncFileTime(time);
        EXPECT_EQ(time, At(12345));
        document.GetModifiedFileTime(time);
        EXPECT_EQ(time, modified);
        document.GetDirHeaderModifiedFileTime(time);
        EXPECT_EQ(time, header);
        // After the value, its time goes with it.
        EXPECT_EQ(document.SetDirSheet("A1"), 1);
        EXPECT_EQ(document.SetDirSheetModifiedFileTime(At(999)), 1);
    }
    CRZM document(path.c_str(), nullptr, 0);
    document.GetDirSheetModifiedFileTime(time);
    EXPECT_EQ(time, At(999));
}

TEST(Accessors, AReadOnlyDocumentRefusesWritesAndKeepsNoneSetters)
{
    const std::string path = Path("read-only.rzm");
    const Bytes data(40, 'd');
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), data.size(), 1, 0), 1);
        ASSERT_EQ(document.SetRedLine(0, 0, nullptr, data.data(), data.size(), 0, 0), 1);
    }
    const std::string before = test::Slurp(path);
    {
        CRZM document(path.c_str(), nullptr, 0);
        ASSERT_TRUE(document.m_bOpen);
        EXPECT_EQ(document.SetDirRelease("x"), 0);
        EXPECT_EQ(document.SetDirMiniRZM(1), 0);
        EXPECT_EQ(document.SetRedLineActive(0, 0, 0), 0);
        EXPECT_EQ(document.SetPlovigrapherName("x"), 0);
        EXPECT_EQ(document.StampData(0, 0), nullptr);
        EXPECT_EQ(document.DrawingData(1), nullptr);
        platform::Guid guid = platform::Guid::Generate();
        EXPECT_EQ(document.SetPageGUID(0, guid), 1);
        EXPECT_EQ(document.SetDrawingPaperWidth(0, 77), 1);
        EXPECT_EQ(document.GetDrawingPaperWidth(0), 77u);
    }
    EXPECT_EQ(test::Slurp(path), before);
}

TEST(Accessors, StoredHeadersTravelBetweenDocuments)
{
    const std::string source = Path("source.rzm");
    {
        CRZM document(source.c_str(), "pw", 1);
        ASSERT_EQ(document.SetSecurityGUID(Security), 1);
        const Bytes red(7, 'r');
        ASSERT_EQ(document.SetRedLine(0, 0, nullptr, red.data(), red.size(), 1, 1), 1);
        ASSERT_EQ(document.SetRedLineAuthor(0, 0, "Ann"), 1);
        ASSERT_EQ(document.SetInfoAuthor(0, "Bob"), 1);
        ASSERT_EQ(document.SetInfoStampFlag(0, 1), 1);
    }
    CRZM from(source.c_str(), "pw", 0);
    ASSERT_TRUE(from.m_bOpen);
    std::uint32_t redSize = 0, infoSize = 0;
    std::uint8_t* red = from.GetRedLineHeader(0, 0, nullptr, &redSize);
    std::uint8_t* info = from.GetInfoBlock(0, nullptr, &infoSize);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(redSize, from.GetRedLineHeaderSize(0, 0));
    EXPECT_EQ(infoSize, from.GetInfoBlockSize(0));

    const std::string target = Path("target.rzm");
    const Bytes mine(4, 'm');
    {
        CRZM document(target.c_str(), "pw", 1);
        ASSERT_EQ(document.SetSecurityGUID(Security), 1);
        for (std::uint32_t n = 0; n < 3; ++n)
            ASSERT_EQ(document.SetRedLine(0, n, nullptr, mine.data(), mine.size(), 0, 1), 1);
        EXPECT_EQ(document.SetRedLineHeader(0, 5, nullptr, red, redSize), 0);
        EXPECT_EQ(document.SetRedLineHeader(0, 1, Path("missing").c_str(), nullptr, 0), 0);
        ASSERT_EQ(document.SetRedLineDescription(0, 1, "mine"), 1);
        ASSERT_EQ(document.SetRedLineHeader(0, 1, nullptr, red, redSize), 1);
        // The record is what the new header says, also where it says nothing.
        EXPECT_STREQ(document.GetRedLineAuthor(0, 1), "Ann");
        EXPECT_STREQ(document.GetRedLineDescription(0, 1), "");
        ASSERT_EQ(document.SetInfoBlock(0, nullptr, info, infoSize), 1);
        EXPECT_EQ(document.SetInfoBlock(0, nullptr, info, infoSize - 1), 0);
    }
    CRZM document(target.c_str(), "pw", 0);
    ASSERT_TRUE(document.m_bOpen);
    EXPECT_STREQ(document.GetRedLineAuthor(0, 1), "Ann");
    EXPECT_STREQ(document.GetRedLineDescription(0, 1), "");
    EXPECT_STREQ(document.GetInfoAuthor(0), "Bob");
    EXPECT_EQ(document.GetInfoStampFlag(0), 1);
    EXPECT_EQ(document.Core().pages[0].Info.BlockSize, infoSize + 24);
    for (std::uint32_t n : {0u, 2u}) {
        std::uint32_t size = 0;
        std::uint8_t* data = document.GetRedLine(0, n, nullptr, &size);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(Bytes(data, data + size), mine) << "redline " << n;
        CRZM::RZMFree(data);
    }
    CRZM::RZMFree(red);
    CRZM::RZMFree(info);
}

TEST(Accessors, DrawingsFindTheirPenSetsByNameAndClearTheMiniFlag)
{
    CRZM document(Path("pens.rzm").c_str(), nullptr, 1);
    ASSERT_NE(document.DrawingData(0), nullptr);
    ASSERT_EQ(document.GetNumPages(), 1u);
    ASSERT_EQ(document.SetDirMiniRZM(1), 1);
    ASSERT_EQ(document.SetDrawing(0, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(document.GetDirMiniRZM(), 1) << "no real data was stored";
    const std::string file = test::WriteScratch("drawing.plt", "IN;SP1;PD0,0;").string();
    const Bytes other(2, 'x');
    ASSERT_EQ(document.SetDrawing(0, file.c_str(), other.data(), other.size(), 0, 0), 1);
    EXPECT_EQ(document.GetDirMiniRZM(), 0);
    EXPECT_EQ(document.GetDrawingSize(0), 13u) << "the file wins over the buffer";

    const Bytes pens(3, 'p');
    ASSERT_EQ(document.SetPenSet(0, "Pens", nullptr, pens.data(), 2, 0, 0), 1);
    ASSERT_EQ(document.SetDrawingPenSet(0, "PENS", nullptr, pens.data(), 3, 0, 0), 1);
    EXPECT_STREQ(document.GetPenSetName(0), "Pens");
    EXPECT_STREQ(document.GetPenSetName(1), "");
    EXPECT_EQ(document.GetDrawingPenSetNum(0), 0u);
    EXPECT_EQ(document.GetDrawingPenSetSize(0), 3u);
    ASSERT_EQ(document.SetPenSet(0, "Renamed", nullptr, pens.data(), 2, 0, 0), 1);
    EXPECT_EQ(document.GetDrawingPenSetNum(0), 0xFFFFFFFFu);
    EXPECT_STREQ(document.GetDrawingPenSetName(0), "");
}

// Every header setter of the drawing lands under its own tag in the stored header, in the
// width that the format gives it; a value that landed under another tag would not be found.
TEST(Accessors, DrawingHeaderSettersReachTheirTagsInTheFile)
{
    const std::string path = Path("drawing_tags.rzm");
    const Bytes data(64, 'D');
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        ASSERT_EQ(document.SetDrawing(0, nullptr, data.data(), data.size(), 0, 0), 1);
        EXPECT_EQ(document.SetDrawingName(0, "Sheet-A1"), 1);
        EXPECT_EQ(document.SetDrawingPaperWidth(0, 0x11223344), 1);
        EXPECT_EQ(document.SetDrawingPaperHeight(0, 0x55667788), 1);
        EXPECT_EQ(document.SetDrawingXOffset(0, -5), 1);
        EXPECT_EQ(document.SetDrawingYOffset(0, 0x01020304), 1);
        EXPECT_EQ(document.SetDrawingBorderSize(0, 0x0A0B0C0D), 1);
        EXPECT_EQ(document.SetDrawingBorderRemoval(0, 0x5A), 1);
        EXPECT_EQ(document.SetDrawingMirror(0, 0x1234), 1); // only the low byte is kept
        EXPECT_EQ(document.SetDrawingRotation(0, 90.0), 1);
        EXPECT_EQ(document.SetDrawingAlignment(0, 0xA5), 1);
        EXPECT_EQ(document.SetDrawingPaperUnits(0, 0x62), 1);
        EXPECT_EQ(document.SetDrawingDrawingUnits(0, 0x71), 1);
        EXPECT_EQ(document.Close(), 1);
    }
    const Bytes file = platform::ReadFile(path);
    const auto le32 = [](std::uint32_t v) {
        return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    };
    const auto field = [&](std::uint16_t tag, std::initializer_list<Bytes> parts) {
        Bytes bytes{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8)};
        for (const Bytes& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    Bytes rotation(8);
    const double ninety = 90.0;
    std::memcpy(rotation.data(), &ninety, 8); // little-endian IEEE double on this platform
    const struct {
        const char* what;
        Bytes stored;
    } cases[] = {
        {"name", field(0, {Bytes{8, 0}, Bytes{'S', 'h', 'e', 'e', 't', '-', 'A', '1'}})},
        {"paper size", field(7, {le32(0x11223344), le32(0x55667788)})},
        {"offsets", field(9, {le32(0xFFFFFFFBu), le32(0x01020304)})},
        {"border size", field(14, {le32(0x0A0B0C0D)})},
        {"border removal", field(18, {Bytes{0x5A}})},
        {"mirror", field(20, {Bytes{0x34}})},
        {"rotation", field(22, {rotation})},
        {"alignment", field(23, {Bytes{0xA5}})},
        {"paper units", field(36, {Bytes{0x62}})},
        {"drawing units", field(37, {Bytes{0x71}})},
    };
    for (const auto& c : cases)
        EXPECT_NE(std::search(file.begin(), file.end(), c.stored.begin(), c.stored.end()),
                  file.end())
            << c.what;

    CRZM reopened(path.c_str(), nullptr, 0);
    ASSERT_TRUE(reopened.m_bOpen);
    EXPECT_EQ(reopened.GetDrawingMirror(0), 0x34);
    EXPECT_EQ(reopened.GetDrawingXOffset(0), -5);
    EXPECT_EQ(reopened.GetDrawingBorderSize(0), 0x0A0B0C0D);
    EXPECT_EQ(reopened.GetDrawingHorzDPI(0), 400u);
    EXPECT_EQ(reopened.GetDrawingPaperVertDPI(0), 400u);
    EXPECT_EQ(reopened.GetDrawingAlignment(0), 0xA5);
}

// The ten texts of both address cards land under tags 0 to 9 of their own block, and come back.
TEST(Accessors, AddressTextsReachTheirTagsInTheFile)
{
    using Setter = int (CRZM::*)(const char*);
    using Getter = const char* (CRZM::*)();
    const struct {
        Setter set;
        Getter get;
        std::uint16_t tag;
        const char* text;
    } cases[] = {
        {&CRZM::SetPlovigrapherName, &CRZM::GetPlovigrapherName, 0, "Shop name"},
        {&CRZM::SetPlovigrapherAddress, &CRZM::GetPlovigrapherAddress, 1, "Shop street 1"},
        {&CRZM::SetPlovigrapherCity, &CRZM::GetPlovigrapherCity, 2, "Shop city"},
        {&CRZM::SetPlovigrapherState, &CRZM::GetPlovigrapherState, 3, "Shop state"},
        {&CRZM::SetPlovigrapherZip, &CRZM::GetPlovigrapherZip, 4, "Shop zip 11"},
        {&CRZM::SetPlovigrapherCountry, &CRZM::GetPlovigrapherCountry, 5, "Shop country"},
        {&CRZM::SetPlovigrapherPhone, &CRZM::GetPlovigrapherPhone, 6, "Shop phone 22"},
        {&CRZM::SetPlovigrapherFax, &CRZM::GetPlovigrapherFax, 7, "Shop fax 33"},
        {&CRZM::SetPlovigrapherEMail, &CRZM::GetPlovigrapherEMail, 8, "shop@mail"},
        {&CRZM::SetPlovigrapherWebSite, &CRZM::GetPlovigrapherWebSite, 9, "shop.site"},
        {&CRZM::SetCustomerName, &CRZM::GetCustomerName, 0, "Customer name"},
        {&CRZM::SetCustomerAddress, &CRZM::GetCustomerAddress, 1, "Customer street 2"},
        {&CRZM::SetCustomerCity, &CRZM::GetCustomerCity, 2, "Customer city"},
        {&CRZM::SetCustomerState, &CRZM::GetCustomerState, 3, "Customer state"},
        {&CRZM::SetCustomerZip, &CRZM::GetCustomerZip, 4, "Customer zip 44"},
        {&CRZM::SetCustomerCountry, &CRZM::GetCustomerCountry, 5, "Customer country"},
        {&CRZM::SetCustomerPhone, &CRZM::GetCustomerPhone, 6, "Customer phone 55"},
        {&CRZM::SetCustomerFax, &CRZM::GetCustomerFax, 7, "Customer fax 66"},
        {&CRZM::SetCustomerEMail, &CRZM::GetCustomerEMail, 8, "customer@mail"},
        {&CRZM::SetCustomerWebSite, &CRZM::GetCustomerWebSite, 9, "customer.site"},
    };
    const std::string path = Path("address_tags.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        for (const auto& c : cases)
            EXPECT_EQ((document.*c.set)(c.text), 1) << c.text;
        const Bytes logo(32, 'L');
        ASSERT_EQ(document.SetCustomerGraphic(nullptr, logo.data(), logo.size()), 1);
        EXPECT_EQ(document.Close(), 1);
    }
    const Bytes file = platform::ReadFile(path);
    for (const auto& c : cases) {
        const std::string_view text = c.text;
        Bytes stored{static_cast<std::uint8_t>(c.tag), 0, static_cast<std::uint8_t>(text.size()),
                     0};
        stored.insert(stored.end(), text.begin(), text.end());
        EXPECT_NE(std::search(file.begin(), file.end(), stored.begin(), stored.end()), file.end())
            << c.text;
    }
    CRZM reopened(path.c_str(), nullptr, 0);
    ASSERT_TRUE(reopened.m_bOpen);
    for (const auto& c : cases)
        EXPECT_STREQ((reopened.*c.get)(), c.text);
    EXPECT_EQ(reopened.GetCustomerGraphicSize(), 32u);
    EXPECT_EQ(reopened.GetPlovigrapherGraphicSize(), 0u);
}

// Each directory property lands under its own tag of the directory body, in the width it has.
TEST(Accessors, DirectorySettersReachTheirTagsInTheFile)
{
    using Setter = int (CRZM::*)(const char*);
    const struct {
        Setter set;
        std::uint16_t tag;
        const char* text;
    } texts[] = {
        {&CRZM::SetDirRelease, 11, "Release 3"},        {&CRZM::SetDirVault, 12, "Vault B"},
        {&CRZM::SetDirAccount, 13, "Account 77"},       {&CRZM::SetDirClient, 14, "Client Co"},
        {&CRZM::SetDirProject, 15, "Project X"},        {&CRZM::SetDirIssue, 16, "Issue 4"},
        {&CRZM::SetDirDiscipline, 17, "Civil"},         {&CRZM::SetDirSheet, 18, "S-101"},
        {&CRZM::SetDirDescription, 19, "Ground floor"}, {&CRZM::SetDirSeed, 20, "Seed 9"},
        {&CRZM::SetDirCDSerialNum, 22, "CD-0042"},      {&CRZM::SetDirRevisionNumber, 35, "Rev C"},
    };
    const std::string path = Path("directory_tags.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        for (const auto& c : texts)
            EXPECT_EQ((document.*c.set)(c.text), 1) << c.text;
        EXPECT_EQ(document.SetDirPrintSequence(0x0D0C0B0A), 1);
        EXPECT_EQ(document.SetDirActivePage(0x04030201), 1);
        EXPECT_EQ(document.SetDirCreationApp(0x1A2B3C4D), 1);
        EXPECT_EQ(document.SetDirCreationAppVerMajor(0x0506), 1);
        EXPECT_EQ(document.SetDirCreationAppVerMinor(0x0708), 1);
        EXPECT_EQ(document.Close(), 1);
    }
    const Bytes file = platform::ReadFile(path);
    const auto found = [&](const Bytes& stored) {
        return std::search(file.begin(), file.end(), stored.begin(), stored.end()) != file.end();
    };
    for (const auto& c : texts) {
        const std::string_view text = c.text;
        Bytes stored{static_cast<std::uint8_t>(c.tag), 0, static_cast<std::uint8_t>(text.size()),
                     0};
        stored.insert(stored.end(), text.begin(), text.end());
        EXPECT_TRUE(found(stored)) << c.text;
    }
    EXPECT_TRUE(found({21, 0, 0x0A, 0x0B, 0x0C, 0x0D})) << "print sequence";
    EXPECT_TRUE(found({10, 0, 0x01, 0x02, 0x03, 0x04})) << "active page";
    EXPECT_TRUE(found({29, 0, 0x4D, 0x3C, 0x2B, 0x1A, 0x06, 0x05, 0x08, 0x07}))
        << "creating application";
}

// The page's information flags and author, and a picture's size, land under their own tags.
TEST(Accessors, InformationAndPictureFieldsReachTheirTagsInTheFile)
{
    const std::string path = Path("info_tags.rzm");
    {
        CRZM document(path.c_str(), nullptr, 1);
        ASSERT_TRUE(document.m_bOpen);
        const Bytes picture(40, 'P');
        ASSERT_EQ(
            document.SetPreview(0, 0x01020304, 0x05060708, nullptr, picture.data(), picture.size()),
            1);
        ASSERT_EQ(document.SetThumbnail(0, 0x0A0B0C0D, 0x0E0F1011, nullptr, picture.data(),
                                        picture.size()),
                  1);
        EXPECT_EQ(document.SetInfoAuthor(0, "Drafter"), 1);
        EXPECT_EQ(document.SetInfoRedLineFlag(0, 1), 1);
        EXPECT_EQ(document.SetInfoDigitallyCreated(0, 1), 1);
        EXPECT_EQ(document.SetInfoStampFlag(0, 1), 1);
        EXPECT_EQ(document.SetInfoPloviScan(0, 1), 1);
        EXPECT_EQ(document.Close(), 1);
    }
    const Bytes file = platform::ReadFile(path);
    const auto found = [&](const Bytes& stored) {
        return std::search(file.begin(), file.end(), stored.begin(), stored.end()) != file.end();
    };
    EXPECT_TRUE(found({5, 0, 7, 0, 'D', 'r', 'a', 'f', 't', 'e', 'r'})) << "author";
    EXPECT_TRUE(found({6, 0, 1, 7, 0, 1, 8, 0, 1, 9, 0, 1})) << "the four flags, in order";
    EXPECT_TRUE(found({5, 0, 4, 3, 2, 1, 6, 0, 8, 7, 6, 5})) << "preview size";
    EXPECT_TRUE(found({5, 0, 0x0D, 0x0C, 0x0B, 0x0A, 6, 0, 0x11, 0x10, 0x0F, 0x0E}))
        << "thumbnail size";

    CRZM reopened(path.c_str(), nullptr, 0);
    ASSERT_TRUE(reopened.m_bOpen);
    EXPECT_EQ(reopened.GetPreviewWidth(0), 0x01020304u);
    EXPECT_EQ(reopened.GetThumbnailHeight(0), 0x0E0F1011u);
    EXPECT_EQ(reopened.GetInfoPloviScan(0), 1);
    EXPECT_STREQ(reopened.GetInfoAuthor(0), "Drafter");
}

} // namespace
