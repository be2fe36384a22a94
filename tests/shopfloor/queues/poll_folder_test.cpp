#include "shopfloor/queues/poll_folder_settings.h"

#include "platform/ini_file.h"
#include "shopfloor/queues/queue_rig.h"

#include <filesystem>

namespace shopfloor::queues {
namespace {

namespace fs = std::filesystem;

bool IsWritable(const std::string& file)
{
    return (fs::status(file).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(PollFolderSettings, ChoicesMapToTheirValuesAndBack)
{
    EXPECT_EQ(ScaleChoiceOf(0.3, 7), 2) << "0.333";
    EXPECT_EQ(ScaleChoiceOf(5.0, 7), 7) << "beyond the largest";
    EXPECT_EQ(ScaleChoiceOf(0, 7), 0);
    EXPECT_EQ(CentreChoiceOf(CentreCodeOf(7)), 7);
    EXPECT_EQ(CentreChoiceOf(3), 0) << "no such code";
    EXPECT_EQ(BorderWidthOf(3), 100);
    EXPECT_EQ(BorderChoiceOf(200), 4);

    const std::string base = "/q/in/POLL";
    EXPECT_EQ(PollFolderPath(base, "Plans"), "/q/in/POLLPlans");
    EXPECT_EQ(PollFolderPath(base, "poll-old"), "/q/in/poll-old") << "a listed name";
    EXPECT_EQ(PollFolderPath(base, "../x"), std::nullopt);
    EXPECT_EQ(PollFolderPath(base, " "), std::nullopt);
}

TEST(PollFolderSettings, EverySaveReachesTheFileAndLeavesItReadOnly)
{
    const std::string folder = test::Scratch("in/POLLPlans");
    fs::create_directories(folder);
    PollFolderOptions options;
    options.rotationChoice = 3;
    options.paperWidth = 240; // inches, written in millimetres
    WritePollSettings(folder, options, false);
    const std::string file = folder + "/SAMPLE.INI";
    EXPECT_FALSE(IsWritable(file));
    options.copies = 4;
    WritePollSettings(folder, options, true);
    EXPECT_FALSE(IsWritable(file));

    const auto ini = platform::IniFile::Load(file);
    EXPECT_EQ(ini.GetString("JOB", "Copies"), "4");
    EXPECT_EQ(ini.GetString("JOB", "Rotate90"), "Yes");
    EXPECT_EQ(ini.GetString("JOB", "Rotate180"), "Yes");
    EXPECT_EQ(ini.GetString("JOB", "Mirror"), "No");
    EXPECT_EQ(ini.GetString("JOB", "PaperWidth"), "6096.000000");
    EXPECT_EQ(ini.GetString("JOB", "Scale"), "0.000");
    EXPECT_EQ(ini.GetString("TARNIX", "UseSavedExtents"), "Yes");

    PollFolderOptions read;
    read.scaleChoice = 5;
    ReadPollSettings(folder, read);
    EXPECT_TRUE(IsWritable(file)) << "reading clears the attribute";
    EXPECT_EQ(read, options);
}

using PollFolders = QueueRig;

TEST_F(PollFolders, ADrawingDroppedIntoTheFolderPrintsWithItsSettings)
{
    const std::string folder = Scratch("in/POLLPlans");
    fs::create_directories(folder);
    PollFolderOptions options = DefaultPollOptions(station.Values());
    options.copies = 3;
    options.paperWidth = 36;
    options.paperHeight = 24;
    options.scaleChoice = 4; // 0.5
    options.rotationChoice = 1;
    WritePollSettings(folder, options, false);

    Plot("in/POLLPlans/plan.plt");
    Poll(8);
    ASSERT_THAT(printed, ElementsAre("plan.plt"));
    const records::StoredImage& drawing = printedDrawings.at(0);
    EXPECT_EQ(drawing.Copies, 3);
    EXPECT_DOUBLE_EQ(drawing.Scale, 0.5);
    EXPECT_TRUE(drawing.Rotate90);
    EXPECT_EQ(std::max(drawing.PaperWidth, drawing.PaperHeight), 36 * drawing.PaperHorzDPI);
    EXPECT_TRUE(fs::exists(folder + "/SAMPLE.INI")) << "the folder keeps its settings";
}

} // namespace
} // namespace shopfloor::queues
