#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/printer_options.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

using platform::IniFile;
using records::PrinterOptions;

TEST(PrinterOptions, AQueueFileWithoutThemGivesTheDefaultsOfAFirstStart)
{
    auto station = Configuration::Start();
    PrinterOptions options;
    EXPECT_EQ(LoadPrinterOptions(station.Tree, IniFile(), false, options), NoMinPenWidth);

    PrinterOptions expected = station.Values.Printer;
    expected.SelectedTray = -1;
    expected.CalsOutResolution = 300;
    expected.CalsOutDirectory.clear();
    EXPECT_EQ(records::Encode(options), records::Encode(expected));
}

TEST(PrinterOptions, EveryOptionOfAQueueFileAlsoSurvivesTheSettingsTree)
{
    auto station = Configuration::Start();
    IniFile file;
    SavePrinterOptions(file, station.Values.Printer);
    for (const auto& [key, value] : file.Entries("PLOTTER")) {
        const bool isFlag = value == "Yes" || value == "No";
        file.SetString("PLOTTER", key,
                       !isFlag         ? (value == "0" ? "1" : "2")
                       : value == "No" ? "Yes"
                                       : "No");
    }
    LoadPrinterOptions(station.Tree, file, true, station.Values.Printer);
    SavePrinterOptions(station.Tree, station.Values);

    PrinterOptions loaded;
    LoadPrinterOptions(station.Tree, records::Units::Inches, loaded);
    IniFile again;
    SavePrinterOptions(again, loaded);
    EXPECT_EQ(again.Text(), file.Text());
}

TEST(PrinterOptions, PythonReadsASavedQueueFile)
{
    PrinterOptions options;
    options.PostScriptMargin = 0.125;
    options.UseJobFoldSettings = options.Tumble = true;
    options.CalsOutDirectory = R"(C:\out\new)";
    auto file = IniFile::Parse("[QUEUE]\nName=Night\n");
    SavePrinterOptions(file, options);
    file.Save(test::Scratch("PER_Q.INI").string());

    test::WriteScratch("read.py", R"(
import configparser
ini = configparser.ConfigParser()
ini.read("PER_Q.INI")
keys = "PostScript Margin", "UseJobFoldSettings", "Tumble", "CalsOutDirectory"
print(ini["QUEUE"]["Name"], *(ini["PLOTTER"][key] for key in keys), end="")
)");
    EXPECT_EQ(test::Shell("python3 read.py"), R"(Night 13 1 Yes C:\out\new)");
}

TEST(PrinterOptions, TheNetworkPrinterCountsOnlyWhenBothCopiesAgree)
{
    auto station = Configuration::Start();
    PrintValues& print = station.Values.Print;
    const std::string file = platform::JoinPath(platform::WindowsFolder(), "nqueue.ini");
    const auto reload = [&](int code, const std::string& replacement) {
        print.DefaultPrinter = code;
        print.DefaultNetworkPrinter.fill('a');
        SavePrinterOptions(station.Tree, station.Values);
        if (!replacement.empty())
            platform::ReplaceFile(file, replacement);
        LoadGlobalPrinterOptions(station.Tree, station.Values);
        return std::pair<int, int>(print.DefaultPrinter, print.DefaultNetworkPrinter.back());
    };
    EXPECT_EQ(reload(1, ""), std::pair(1, +'a'));
    EXPECT_EQ(reload(1, std::string(1503, 'a')), std::pair(0, 0));
    EXPECT_EQ(reload(2, std::string(1503, 'a') + 'b'), std::pair(2, 0));
}

} // namespace
} // namespace shopfloor
