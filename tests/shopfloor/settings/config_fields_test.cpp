#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/settings/config_fields.h"
#include "shopfloor/settings/profile.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/settings/transfer_methods.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace shopfloor {
namespace {

using records::Units;

std::string SettingsFile()
{
    return platform::JoinPath(platform::WindowsFolder(), "job.xml");
}

/// The value of a key, read from the settings file by an independent tool.
std::string Stored(const std::string& key)
{
    std::string path = "/MAIN/" + key + "/DATA/VAL";
    return test::Shell("xmllint --xpath 'string(" + path + ")' '" + SettingsFile() + "'");
}

/// The settings file without the time of its last save, which changes with every save.
std::string SettingsWithoutStamp()
{
    static const std::regex stamp("<LAST_MODIFIED>[^]*</LAST_MODIFIED>");
    return std::regex_replace(platform::ReadTextFile(SettingsFile()), stamp, "");
}

class ConfigFieldsTest : public testing::Test {
protected:
    test::RecordingSink sink;
    Configuration configuration = Configuration::Start();
};

TEST_F(ConfigFieldsTest, EveryPageReachesTheFileAndComesBackAfterARestart)
{
    configuration.Tree.SetSettingInt("GENERAL/SETTINGS/MAXPAPERWIDTH", 3600);
    configuration.Tree.SetSettingInt("FILE_PROCESSING/TARNIX/SETTINGS/ACCURACY", 205);
    // No output is installed on this station; the PostScript keys are kept all the same.
    configuration.Tree.SetSettingString("FILE_PROCESSING/POSTSCRIPT/SOFTWARE_OTHER",
                                        "/opt/ps/other");
    configuration.Tree.Save();
    configuration = Configuration::Start();
    ConfigFields fields = ConfigFields::Load(configuration);
    fields.General.Units = Units::Millimetres;
    fields.General.BandSizeSelection = 4;
    fields.General.LoggingKind = GeneralFields::ExtendedAccounting;
    fields.JobDefaults.Copies = 3;
    fields.JobDefaults.Scale.index = 4;
    fields.JobDefaults.Orientation.index = job_default_lists::Turned270;
    fields.JobDefaults.PaperWidth = 240;
    fields.JobDefaults.PaperHeight = 36;
    fields.Folders.Scans = (test::Scratch() / "scans").string();
    fields.PostScript.InterpreterResolution = 150;
    fields.PostScript.ConverterResolution = 900;
    fields.Cad.Oversize = "250";
    fields.Cad.Undersize = "-5";
    fields.Save(configuration);
    configuration.Save();

    const std::pair<const char*, std::string> stored[] = {
        {"GENERAL/SETTINGS/UNITS", "0"},
        {"GENERAL/SETTINGS/BANDSIZE", "4194304"},
        {"LOG/ODBCLOGGING", "TRUE"},
        {"LOG/WUQLOGGING", "TRUE"},
        {"JOB/JOBDEFAULTS/COPIES", "3"},
        {"JOB/JOBDEFAULTS/ROTATE90", "TRUE"},
        {"JOB/JOBDEFAULTS/ROTATE180", "TRUE"},
        {"DEFAULT_DIRECTORIES/SCANPATH", fields.Folders.Scans},
        {"FILE_PROCESSING/POSTSCRIPT/GHOSTSCRIPT_RESOLUTION", "200"},
        {"FILE_PROCESSING/POSTSCRIPT/WUQ_POSTSCRIPT3_CONVERTER_RESOLUTION", "800"},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/GENERAL/TRNXOVERSIZED", "100"},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/GENERAL/TRNXUNDERSIZED", "0"},
        {"FILE_PROCESSING/TARNIX/DEFAULTS/PLOTBY/USEMETRIC", "TRUE"},
        {"FILE_PROCESSING/POSTSCRIPT/SOFTWARE_OTHER", "/opt/ps/other"},
    };
    for (const auto& [key, value] : stored)
        EXPECT_EQ(Stored(key), value + "\n") << key;

    const std::string saved = SettingsWithoutStamp();
    Configuration restarted = Configuration::Start();
    const ConfigFields again = ConfigFields::Load(restarted);
    EXPECT_EQ(again.General.Units, Units::Millimetres);
    EXPECT_EQ(again.General.BandSizeSelection, 4);
    EXPECT_EQ(again.JobDefaults.Scale.index, 4);
    EXPECT_EQ(again.JobDefaults.Orientation.index, job_default_lists::Turned270);
    EXPECT_DOUBLE_EQ(again.JobDefaults.PaperWidth, 240);
    EXPECT_EQ(restarted.Values.General.MaxPaperWidth, 3600);
    EXPECT_EQ(restarted.Values.Cad.Plot.Accuracy, 2.05);
    restarted.Save();
    EXPECT_EQ(SettingsWithoutStamp(), saved);
}

TEST_F(ConfigFieldsTest, ListsThatWereNotTouchedKeepWhatTheyCannotShow)
{
    records::DrawingDefaults& drawing = configuration.Values.Drawing;
    drawing.Mirror = drawing.Rotate90 = drawing.Rotate180 = true;
    drawing.Scale = 0.6;
    drawing.Center = static_cast<records::Alignment>(5);
    drawing.BorderRemoval = 30;
    ConfigFields fields = ConfigFields::Load(configuration);
    EXPECT_EQ(fields.JobDefaults.Scale.index, -1);
    fields.JobDefaults.Copies = 2;
    fields.Save(configuration);
    fields.Save(configuration);

    EXPECT_TRUE(drawing.Mirror && drawing.Rotate90 && drawing.Rotate180);
    EXPECT_EQ(drawing.Scale, 0.6);
    EXPECT_EQ(static_cast<int>(drawing.Center), 5);
    EXPECT_EQ(drawing.BorderRemoval, 30);
    EXPECT_EQ(configuration.Tree.GetSettingInt("JOB/JOBDEFAULTS/CENTER"), 5);
    EXPECT_EQ(configuration.Tree.GetSettingDouble("JOB/JOBDEFAULTS/SCALE"), 0.6);

    // A list that was changed does write its value.
    fields.JobDefaults.Orientation.index = job_default_lists::Turned90;
    fields.Save(configuration);
    EXPECT_FALSE(drawing.Mirror || drawing.Rotate180);
    EXPECT_TRUE(drawing.Rotate90);
}

TEST_F(ConfigFieldsTest, MetricCadPlotsFollowOnlyAChangeOfUnits)
{
    ConfigFields fields = ConfigFields::Load(configuration);
    fields.General.Units = Units::Millimetres;
    fields.Save(configuration);
    EXPECT_TRUE(configuration.Values.Cad.Plot.UseMetric);
    configuration.Values.Cad.Plot.UseMetric = false; // as a ticket import may leave it
    fields.Save(configuration);
    EXPECT_FALSE(configuration.Values.Cad.Plot.UseMetric);
    fields.General.Units = Units::Inches;
    configuration.Values.Cad.Plot.UseMetric = true;
    fields.Save(configuration);
    EXPECT_FALSE(
        configuration.Tree.GetSettingBool("FILE_PROCESSING/TARNIX/DEFAULTS/PLOTBY/USEMETRIC"));
}

TEST_F(ConfigFieldsTest, AKeyThatTheServerRefusesStopsTheSaveThere)
{
    Settings& tree = configuration.Tree;
    ConfigFields fields = ConfigFields::Load(configuration);
    fields.General.Logging = !tree.GetSettingBool("LOG/LOGGING");
    fields.Folders.Jobs = "/jobs/after/the/refused/key";
    const std::string jobsBefore = tree.GetSettingString("DEFAULT_DIRECTORIES/JOBPATH");
    // The viewer's keys are written by their group's saver, before the folders.
    ASSERT_TRUE(tree.DeleteKey("VIEWER/NEGATIVEPAPER"));
    try {
        fields.Save(configuration);
        ADD_FAILURE() << "the save went on past a refused key";
    } catch (const platform::Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("VIEWER/NEGATIVEPAPER"));
    }
    EXPECT_EQ(tree.GetSettingBool("LOG/LOGGING"), fields.General.Logging);
    EXPECT_EQ(tree.GetSettingString("DEFAULT_DIRECTORIES/JOBPATH"), jobsBefore);
    // Outside the sheet's save a refused key is told by the setter's answer alone.
    EXPECT_FALSE(tree.SetSettingBool("VIEWER/NEGATIVEPAPER", true));
}

TEST(ConfigLists, BandSizesAndScalesMatchTheirEntries)
{
    const std::pair<int, int> bands[] = {{262144, 0},  {524288, 1},  {1048576, 2}, {2097152, 3},
                                         {3145728, 3}, {4194304, 4}, {8388608, 5}, {16777216, 6}};
    for (const auto& [bytes, selection] : bands)
        EXPECT_EQ(BandSizeSelection(bytes), selection) << bytes;
    EXPECT_EQ(BandSizeOfSelection(3), 2097152);
    EXPECT_EQ(BandSizeOfSelection(6), 16777216);
    EXPECT_EQ(ScaleIndex(0.707), 5);
    EXPECT_EQ(ScaleIndex(0), 0);
    EXPECT_EQ(AlignmentIndex(records::Alignment::BottomRight), 10);
}

class TransferMethodsTest : public ConfigFieldsTest {
protected:
    TransferMethodsTest()
    {
        auto& table = configuration.Values.Transfer.TransferMethodTable;
        table = {};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            table[i] = {.Name = "method" + n,
                        .Program = "/bin/send" + n,
                        .Script = "/scripts/" + n + ".scr",
                        .ScriptName = "script" + n};
        }
        configuration.Values.Transfer.LastScript = 2;
        SaveQueueList(configuration.Tree, configuration.Values);
        platform::IniFile::Update(ProgramProfile, [](platform::IniFile& profile) {
            for (std::size_t i = 1; i < 3; ++i)
                profile.SetString("COMM/METHOD" + std::to_string(i) + "/SCRIPT", "ScriptName",
                                  "script" + std::to_string(i));
            profile.SetString("TERMINAL2", "Exe Name", "old");
        });
    }
};

TEST_F(TransferMethodsTest, DeletingAMethodMovesTheOthersWithTheirScriptsAndTheLastChoice)
{
    DeleteTransferMethod(configuration, 0);
    configuration.Save();

    Configuration restarted = Configuration::Start();
    const TransferValues& transfer = restarted.Values.Transfer;
    ASSERT_EQ(transfer.MethodCount(), 2);
    EXPECT_EQ(transfer.TransferMethodTable[0].Program, "/bin/send1");
    EXPECT_EQ(transfer.TransferMethodTable[1].Name, "method2");
    EXPECT_EQ(transfer.TransferMethodTable[1].ScriptName, "script2");
    EXPECT_EQ(transfer.LastScript, 1);
    const auto profile = platform::IniFile::Load(ProgramProfile);
    EXPECT_EQ(profile.GetString("TERMINAL2", "Exe Name", "?"), "");
    EXPECT_EQ(profile.GetString("TERMINAL2", "Compression"), "No");
}

TEST_F(TransferMethodsTest, EveryChangeIsInTheFileAtOnce)
{
    // What a station started now, while this one runs on, finds: no save at the end comes.
    const auto stored = [] { return Configuration::Start().Values.Transfer.TransferMethodTable; };
    ASSERT_TRUE(AddTransferMethod(configuration, {.Name = "plotter room", .Program = "/bin/cp"}));
    EXPECT_EQ(stored()[3].Name, "plotter room");
    ReplaceTransferMethod(configuration, 3, {.Name = "print room", .Program = "/bin/cp"});
    EXPECT_EQ(stored()[3].Name, "print room");
    DeleteTransferMethod(configuration, 0);
    const auto table = stored();
    EXPECT_EQ(table[0].Name, "method1");
    EXPECT_EQ(table[2].Name, "print room");
    EXPECT_EQ(table[3].Name, "");
}

TEST_F(TransferMethodsTest, DeletingTheLastChosenMethodLeavesNoneChosen)
{
    DeleteTransferMethod(configuration, 2);
    EXPECT_EQ(configuration.Values.Transfer.LastScript, -1);
    EXPECT_EQ(configuration.Tree.GetSettingInt("JOB/DEFAULTS/JOBINFO/LASTSCRIPT"), -1);
}

TEST_F(TransferMethodsTest, AFullTableTakesNoMoreAndWritesNothing)
{
    for (std::size_t i = 3; i < 16; ++i)
        ASSERT_TRUE(AddTransferMethod(configuration, {.Name = "more", .Program = "/bin/true"}));
    configuration.Save();
    const std::string file = SettingsWithoutStamp();
    EXPECT_FALSE(
        AddTransferMethod(configuration, {.Name = "one too many", .Program = "/bin/true"}));
    configuration.Save();
    EXPECT_EQ(SettingsWithoutStamp(), file);
    EXPECT_EQ(DescribeTransferMethod(configuration.Values.Transfer.TransferMethodTable[1]),
              "method1 -x/scripts/1.scr");
}

} // namespace
} // namespace shopfloor
