#include "platform/files.h"
#include "platform/station.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "tools/startpanel/ui/start_panel_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <thread>

namespace startpanel {
namespace {

/// A folder for the panel's program, whose "files" has a browse program that records how it was
/// started; the current folder holds the panel's settings.
class StartPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(test::Scratch());
        const std::string record = test::Scratch("started.txt").string();
        const auto program = test::WriteScratch("program/files/demo32.exe",
                                                "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record +
                                                    ".part'\npwd >> '" + record + ".part'\nmv '" +
                                                    record + ".part' '" + record + "'\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::current_path(before_); }

    void Open()
    {
        panel_ = std::make_unique<StartPanelDialog>(test::Scratch("program").string());
        panel_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel_.get()));
    }

    QStringList Listed() const
    {
        QStringList names;
        const auto* list = panel_->findChild<QComboBox*>("languages");
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    }

    /// The browse program's arguments and working folder, once it has written them.
    std::string Started() const
    {
        const auto record = test::Scratch("started.txt");
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::filesystem::exists(record) ? test::Slurp(record) : "";
    }

    void PressOk() { QTest::mouseClick(panel_.get(), Qt::LeftButton, {}, {230, 410}); }

    std::filesystem::path before_;
    std::unique_ptr<StartPanelDialog> panel_;
};

TEST_F(StartPanel, WithoutSettingsItOffersEnglish)
{
    Open();
    EXPECT_EQ(panel_->windowTitle(), "Wuq Product 1.0");
    EXPECT_EQ(Listed(), QStringList{"English (UK)"});
    const LanguageTexts& texts = panel_->Settings().languages[0];
    EXPECT_EQ(texts.title, "Select Language");
    EXPECT_EQ(texts.ok, "OK");
    EXPECT_EQ(texts.cancel, "Cancel");
    EXPECT_EQ(panel_->size(), QSize(600, 480));
}

TEST_F(StartPanel, TheListShowsTheLanguagesOfTheSettingsAndSelectsTheDesktops)
{
    std::string languages = "[SupportedLanguages]\n";
    for (int i = 0; i <= 30; ++i)
        languages += fmt::format("Language{}=Language number {}\n", i, i);
    const struct {
        const char* shown;
        QStringList listed;
        int language;
    } cases[] = {
        {"5;2;17;", {"Language number 5", "Language number 2"}, 5},
        {"5;2", {"Language number 5"}, 5},
        {"2;5;", {"Language number 2", "Language number 5"}, 5},
        {"2;3;", {"Language number 2", "Language number 3"}, 2},
    };
    platform::ReplaceFile(platform::WindowsFolder() + "/win.ini", "[intl]\nsLanguage=frc\n");
    for (const auto& each : cases) {
        test::WriteScratch("startpanel.ini",
                           languages + "[Configuration]\nShowInListbox=" + each.shown + "\n");
        Open();
        EXPECT_EQ(Listed(), each.listed) << each.shown;
        EXPECT_EQ(panel_->Language(), each.language) << each.shown;
    }

    std::string many = "[Configuration]\nShowInListbox=";
    for (int i = 0; i < 25; ++i)
        many += std::to_string(i % 17) + ";";
    test::WriteScratch("startpanel.ini", languages + many + "\n");
    Open();
    EXPECT_EQ(Listed().size(), 20);
    EXPECT_EQ(panel_->Settings().languages[19].name, "Language number 19");
}

TEST_F(StartPanel, OkStartsTheBrowseProgramWithTheLanguagesDatabaseInItsFolder)
{
    test::WriteScratch("startpanel.ini",
                       "[Configuration]\nShowInListbox=0;5;\n"
                       "[SupportedLanguages]\nLanguage0=English\nLanguage1=\n"
                       "Language2=\nLanguage3=\nLanguage4=\nLanguage5=Fran\xC3\xA7"
                       "ais\n");
    platform::ReplaceFile(platform::WindowsFolder() + "/win.ini", "[intl]\nsLanguage=frs\n");
    test::WriteScratch("program/files/browsfra.dbd", "database");
    Open();
    PressOk();
    const std::string files = test::Scratch("program/files").string();
    EXPECT_EQ(Started(), "-q\n-c\nbrowsfra.dbd\n" + files + "\n");
    EXPECT_FALSE(panel_->isVisible());
    // The panel's own folder stays.
    EXPECT_EQ(std::filesystem::current_path(), test::Scratch());

    std::filesystem::remove(test::Scratch("started.txt"));
    std::filesystem::remove(test::Scratch("program/files/browsfra.dbd"));
    Open();
    QTest::keyClick(panel_.get(), Qt::Key_Return);
    EXPECT_EQ(Started(), "-q\n-c\nbrowseng.dbd\n" + files + "\n");
}

TEST_F(StartPanel, ABrowseProgramThatDoesNotStartIsToldAndThePanelCloses)
{
    test::WriteScratch("startpanel.ini", "[Global]\nApplication Title=Browse Demo\n");
    std::filesystem::remove(test::Scratch("program/files/demo32.exe"));
    Open();
    const test::RecordingSink boxes;
    PressOk();
    ASSERT_EQ(boxes.Texts(),
              std::vector<std::string>{"Couldn't start demo32.exe, executable not found."});
    EXPECT_EQ(boxes.Boxes()[0].caption, "Browse Demo");
    EXPECT_FALSE(panel_->isVisible());
}

TEST(StartPanelLanguage, TheDesktopsLanguageComesFromWinIniElseTheLocale)
{
    const struct {
        const char* from;
        const char* code;
    } codes[] = {{"frc", "fra"}, {"del", "deu"}, {"jpn", "jpn"}, {"xyz", "xyz"}, {"enz", "eng"}};
    for (const auto& each : codes)
        EXPECT_EQ(MapLanguage(each.from), each.code);
    const struct {
        const char* locale;
        const char* code;
    } locales[] = {{"de_CH.UTF-8", "deu"}, {"en_US.UTF-8", "enu"}, {"en_GB", "eng"},
                   {"C", "eng"},           {"ja_JP.UTF-8", "jpn"}, {"nb_NO", "nor"}};
    for (const auto& each : locales)
        EXPECT_EQ(CodeOfLocale(each.locale), each.code) << each.locale;
}

TEST(StartPanelPictures, WhatIsNoBitmapIsTold)
{
    const test::RecordingSink boxes;
    test::WriteScratch("text.bmp", "not a picture at all, just text");
    EXPECT_FALSE(LoadDib(test::Scratch("text.bmp").string()));
    // A header that claims a negative width.
    std::string header = "BM" + std::string(12, '\0') +
                         std::string("\x28\0\0\0\xFF\xFF\xFF\xFF", 8) + std::string(40, '\0');
    test::WriteScratch("negative.bmp", header);
    EXPECT_FALSE(LoadDib(test::Scratch("negative.bmp").string()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"DIB is too large"});
    EXPECT_TRUE(LoadDib(platform::InstallFolder() + "/data/startpanel/main.bmp"));
}

} // namespace
} // namespace startpanel
