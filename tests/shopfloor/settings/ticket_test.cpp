#include "platform/bytes.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/settings/profile.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace shopfloor {
namespace {

using platform::IniFile;

TEST(Profile, ReadsYesAndNoByTheFirstTwoCharacters)
{
    // A ticket's reader differs only where both letters are there.
    constexpr std::optional<bool> Unchanged;
    const std::tuple<const char*, std::optional<bool>, std::optional<bool>> cases[] = {
        {"yes", true, true},
        {"xY", true, true},
        {"no", false, false},
        {"ON", false, false},
        {"true", Unchanged, Unchanged},
        {"1", Unchanged, Unchanged},
        {"NY", true, false},
    };
    for (const auto& [text, inProfile, inTicket] : cases) {
        for (const bool before : {false, true}) {
            auto ini = IniFile::Parse(std::string("[S]\nflag=") + text);
            EXPECT_EQ(ReadProfileYesNo(ini, "S", "flag", before), inProfile.value_or(before))
                << text;
            bool flag = before;
            TicketSection(ini, "S", false).ReadProfileYesNoOrInit("flag", !before, flag);
            EXPECT_EQ(flag, inTicket.value_or(before)) << text;
        }
    }
}

TEST(Profile, ALengthAbove200IsInMillimetres)
{
    EXPECT_EQ(ParseLengthToInches("200"), 200.0);
    EXPECT_DOUBLE_EQ(*ParseLengthToInches(" 914.4mm"), 36.0);
    EXPECT_EQ(ParseLengthToInches("-.5"), -0.5);
    EXPECT_EQ(ParseLengthToInches("-.x"), std::nullopt);
    EXPECT_EQ(FormatLength(36), "36.000");
    EXPECT_EQ(FormatLength(250), "6350.000");
}

TEST(Ticket, SetsDrawingDefaultsForItsImportOnlyAndNeverTheProgram)
{
    auto station = Configuration::Start();
    WorkingValues& values = station.Values;
    values.Drawing.PaperHeight = 300.12345;
    values.Drawing.Copies = 5;
    values.Drawing.Mirror = true;
    const WorkingValues before = values;
    const std::string path =
        test::WriteScratch("myjob.ini",
                           "[JOB]\nDrawingWidth=914\nPaperWidth=wide\nXOffset=300\nMedia=-999\n["
                           "TARNIX]\nR14Execute=/bin/evil\nUseR14=Yes\nAccuracy=900\n")
            .string();
    {
        const DrawingDefaultsGuard guard(values);
        LoadDrawingDefaults(station.Tree, values, path, true);

        records::DrawingDefaults expected = before.Drawing;
        expected.DrawingWidth = 914 / 25.4;
        expected.XOffset = 300;
        EXPECT_EQ(values.Drawing, expected);
        EXPECT_EQ(values.Cad.R14Execute, before.Cad.R14Execute);
        EXPECT_TRUE(values.Cad.UseR14);
        EXPECT_EQ(values.Cad.Plot.Accuracy, 5.0);
    }
    EXPECT_EQ(values.Drawing, before.Drawing);
    EXPECT_EQ(values.Cad, before.Cad);

    const auto completed = IniFile::Load(path);
    EXPECT_EQ(completed.GetString("JOB", "Copies"), "1");
    EXPECT_EQ(completed.GetString("JOB", "Mirror"), "Yes");
    EXPECT_EQ(completed.GetString("JOB", "PaperHeight"), "7623.136");

    LoadDrawingDefaults(station.Tree, values, test::WriteScratch("empty.ini", "").string(), false);
    EXPECT_EQ(values.Drawing.PaperHeight, 24.0);
    EXPECT_EQ(values.Drawing.PenSet, R"(C:\YZO\STANDARD.PEN)");
    EXPECT_EQ(values.Cad.Plot.ViewName, "ALL");
}

TEST(Ticket, FillsTheJobsOwnHeader)
{
    auto station = Configuration::Start();
    station.Tree.SetSettingBool("QUEUE/EMAIL/FOUND", true);
    const auto ticket =
        IniFile::Parse("[INFO]\nUserName=" + std::string(100, 'u') +
                       "\nSplitDeliveryPostal=12345\nCoverColor=Blue\nContactInstructions1="
                       "A\nContactInstructions3=C\nDrymount=Yes\nAddlCount=3\n");
    // The new job starts as the defaults, which another customer's order has become.
    records::JobHeader job = EmptyContactDefaults();
    job.Company = "Big Co";
    job.BillingAddressMerged = "Big Co\r\n1 Main Street";
    job.SplitAddressMerged = "Big Co depot";
    LoadJobContactDefaults(station.Tree, station.Values, ticket, job);

    EXPECT_EQ(job.Company, "");
    EXPECT_EQ(job.BillingAddressMerged, "");
    EXPECT_EQ(job.SplitAddressMerged, "");
    const platform::Bytes stored = records::Encode(job);
    platform::ByteReader reader(stored);
    EXPECT_EQ(job.Contact, std::string(79, 'u'));
    EXPECT_EQ(reader.Seek(5716).Field(10), "12345");
    EXPECT_EQ(reader.Seek(4792).Field(40), "Blue");
    EXPECT_EQ(reader.Seek(2408).Field(1024), "A\r\n\r\nC\r\n");
    EXPECT_EQ(reader.Seek(2120).I32(), 3);
    EXPECT_EQ(reader.Seek(2387).U8(), 2);
    EXPECT_TRUE(station.Values.Job.DryMount);
    EXPECT_EQ(station.Values.Contact.Contact, "");

    SaveJobContactDefaults(station.Tree, job);
    station.Reload();
    EXPECT_EQ(station.Values.Contact.ContactInformation, "A\r\nC");
}

TEST(Ticket, TheShopsOwnFieldDefaultsWin)
{
    auto station = Configuration::Start();
    const auto load = [&](CustomFieldDefaults defaults) {
        station.Values.CustomDefaults = std::move(defaults);
        records::JobHeader job;
        LoadJobContactDefaults(station.Tree, station.Values,
                               IniFile::Parse("[INFO]\nPhone2=1\nArchive=Yes\nGrid=3\nPC=Yes"),
                               job);
        return job;
    };
    using enum records::Binding;
    EXPECT_EQ(load({{"IDC_PHONE2", "2"}}).PhoneNumber2, "2");
    EXPECT_EQ(load({{"IDC_SPLIT_CITY", "Ulm"}}).SplitAddress.City, "Ulm");
    EXPECT_FALSE(load({{"IDC_JOB_ARCHIVE", ""}}).ArchiveJob);
    EXPECT_FALSE(load({{"IDC_MACINTOSH", "x"}}).MediaFormat);
    EXPECT_TRUE(load({{"IDC_PC", "x"}, {"IDC_MACINTOSH", "x"}}).MediaFormat);
    EXPECT_EQ(load({{"IDC_SCREW", "x"}}).Grid, Other);
    EXPECT_EQ(load({{"IDC_BIND", ""}, {"IDC_SCREW", "x"}}).Grid, None);
    EXPECT_EQ(load({{"IDC_BIND", "x"}, {"IDC_STAPLE", "x"}}).Grid, Staple);
}

} // namespace
} // namespace shopfloor
