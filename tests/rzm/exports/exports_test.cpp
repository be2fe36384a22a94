#include "platform/module.h"
#include "records/image.h"
#include "rzm/container/rzm_document.h"
#include "rzm/pictures/thumbnail.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

std::string Exports(const std::string& library)
{
    return test::Shell("nm -D --defined-only " + test::BinaryPath(library).string() +
                       " | awk '{print $3}' | sort");
}

TEST(LibraryBuilds, ShareEveryExportAndDifferInNameAndVersionOnly)
{
    const std::string exports = Exports("libRZM3.so");
    EXPECT_EQ(exports, Exports("libRZM2.so"));
    for (const char* name : {"MakeRZM", "RotateRZMDirect", "GeneratePreview", "SetDirSheet",
                             "GenerateRZMFileName", "AllocImage", "SetCustomerWebSite"})
        EXPECT_NE(exports.find(std::string("\n") + name + "\n"), std::string::npos) << name;
    for (const char* library : {"libRZM3.so", "libRZM2.so"}) {
        EXPECT_THAT(test::Shell("nm -DC --defined-only " + test::BinaryPath(library).string()),
                    testing::HasSubstr("CRZM::SetImageBlock()"))
            << library;
    }

    const auto version = [](const char* library) {
        return test::Shell("readelf -p .note.shopfloor.version " +
                           test::BinaryPath(library).string());
    };
    EXPECT_NE(version("libRZM3.so").find("FileVersion=3.0.0.0"), std::string::npos);
    EXPECT_NE(version("libRZM2.so").find("OriginalFilename=libRZM2.so"), std::string::npos);
    EXPECT_NE(version("libRZM2.so").find("FileVersion=2.0.0.0"), std::string::npos);
}

TEST(LibraryBuilds, AnswerAlikeThroughTheirExports)
{
    for (const char* library : {"RZM3", "RZM2"}) {
        const auto module = platform::Module::Load(library);
        ASSERT_TRUE(module) << library;
        const auto version = module->Find<double()>("GetVersionNumber");
        ASSERT_TRUE(version);
        EXPECT_EQ(version(), 1.0);

        const auto name = module->Find<int(const char*, char*, std::uint32_t, const void*)>(
            "GenerateRZMFileName");
        ASSERT_TRUE(name);
        const std::uint16_t time[8] = {2003, 7, 5, 4, 15, 30, 5, 120};
        char buffer[64] = {};
        ASSERT_EQ(name("A/1", buffer, sizeof buffer, time), 1) << library;
        EXPECT_STREQ(buffer, "Ax1 (2003.7.4.15.30.5.120).RZM");
        EXPECT_EQ(name("A/1", buffer, 10, time), 0);

        const auto make =
            module->Find<int(const char*, const char*, const char*, const char*, int, int)>(
                "MakeRZM");
        const auto error = module->Find<int()>("GetRZMDLLError");
        ASSERT_TRUE(make && error);
        EXPECT_EQ(make(test::Scratch("none.rzm").c_str(), test::Scratch("none.tif").c_str(), "", "",
                       0, 0),
                  0);
        EXPECT_EQ(error(), 4);
    }
}

TEST(LibraryBuilds, TakeThePictureSettingsFromTheirExportedVariables)
{
    const auto module = platform::Module::Load("RZM3");
    ASSERT_TRUE(module);
    auto* thumbnailHeight = module->Find<std::int32_t>("gnThumbnailHeight");
    auto* previewHeight = module->Find<std::int32_t>("gnPreviewHeight");
    const auto setPreviewHeight = module->Find<void(int)>("SetPreviewHeight");
    const auto setThumbnailHeight = module->Find<void(int)>("SetThumbnailHeight");
    ASSERT_TRUE(thumbnailHeight && previewHeight && setPreviewHeight && setThumbnailHeight);
    EXPECT_EQ(*thumbnailHeight, 100);
    setPreviewHeight(300);
    EXPECT_EQ(*previewHeight, 438) << "stored previews are always 438 high";
    setThumbnailHeight(101);
    EXPECT_EQ(*thumbnailHeight, 100);
    setThumbnailHeight(90);
    EXPECT_EQ(*thumbnailHeight, 90);

    *thumbnailHeight = 80; // as a caller may write it
    const auto make =
        module->Find<int(const char*, const char*, const char*, const char*, int, int)>("MakeRZM");
    const std::string file = test::Scratch("sized.rzm").string();
    const std::string scan = test::SourcePath("data/samples/elevation_scan.tif").string();
    ASSERT_EQ(make(file.c_str(), scan.c_str(), "", "", 0, 0), 1);
    CRZM document(file.c_str(), "", 0);
    EXPECT_EQ(document.GetThumbnailHeight(0), 80U + 4);
    EXPECT_EQ(document.GetPreviewHeight(0), 438U);
}

TEST(LibraryBuilds, MapADrawingsDataBehindItsPlotControlHeader)
{
    const auto module = platform::Module::Load("RZM3");
    ASSERT_TRUE(module);
    const auto alloc = module->Find<records::Image*()>("AllocImage");
    const auto release = module->Find<void(records::Image*)>("FreePImage");
    const auto begin = module->Find<std::uint32_t(records::Image*)>("OCXUtilMappedViewReadBegin");
    const auto end = module->Find<std::uint32_t(records::Image*)>("OCXUtilMappedViewReadEnd");
    ASSERT_TRUE(alloc && release && begin && end);

    const std::string drawing = "IN;SP1;PA0,0;PD1000,1000;PU;" + std::string(40, ' ');
    const std::string file =
        test::WriteScratch("plot.plt", "BEGMF \"JDH\";\r\nENDMF;\r\n" + drawing).string();
    records::Image* image = alloc();
    ASSERT_TRUE(image);
    EXPECT_EQ(end(image), 0xC0010003U) << "never begun";
    image->FileName = test::Scratch("missing.plt").string();
    EXPECT_EQ(begin(image), 0xC0010001U);
    image->FileName = file;
    ASSERT_EQ(begin(image), 0U);
    EXPECT_EQ(std::string(image->Data.begin(), image->Data.end()), drawing);
    EXPECT_EQ(end(image), 0U);
    EXPECT_TRUE(image->Data.empty());
    release(image);
}

TEST(LibraryBuilds, LeaveTheMembersOfAPreviewsCopyToTheirCaller)
{
    const auto module = platform::Module::Load("RZM3");
    ASSERT_TRUE(module);
    const auto alloc = module->Find<records::Image*()>("AllocImage");
    const auto release = module->Find<void(records::Image*)>("FreePImage");
    const auto preview =
        module->Find<rzm::CThumbnail*(const char*, rzm::CThumbnail**, records::Image*,
                                      records::Image*, int, int, int)>("GeneratePreview");
    ASSERT_TRUE(alloc && release && preview);

    // The caller's copy holds a member that the caller releases itself, as every member.
    records::Image* copy = alloc();
    records::Image* member = alloc();
    auto alive = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = alive;
    member->DecoderState.Set(std::move(alive)); // it lives as long as the member
    copy->AddMember(std::unique_ptr<records::Image>(member));
    const std::string scan = test::SourcePath("data/samples/elevation_scan.tif").string();
    std::unique_ptr<rzm::CThumbnail> picture(
        preview(scan.c_str(), nullptr, nullptr, copy, 0, 0, 0));
    ASSERT_TRUE(picture);
    EXPECT_GT(copy->PaperWidth, 0) << "the copy has the prepared drawing";
    EXPECT_TRUE(copy->Members().empty());
    EXPECT_FALSE(watch.expired()) << "the member is still the caller's";
    EXPECT_EQ(member->Parent(), nullptr);
    release(copy);
    release(member);
    EXPECT_TRUE(watch.expired());
}

} // namespace
