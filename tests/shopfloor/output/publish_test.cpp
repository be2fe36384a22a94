#include "netpublish/batch_pub_interface.h"
#include "platform/class_table.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "print_shop.h"
#include "rzm/container/rzm_document.h"
#include "rzm/library/overlays.h"
#include "shopfloor/labels/label_file.h"
#include "shopfloor/output/publishing/layered_publish.h"
#include "support/folders.h"

#include <cstdlib>

namespace shopfloor::output {

using netpublish::CLSID_kzwBatchPub;

namespace {

using records::Destination;
using test::Scratch;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::UnorderedElementsAre;

/// The sheet and release texts of a container, "sheet|release".
std::string TextsOf(const std::string& path)
{
    CRZM container(path.c_str(), "", 0);
    if (!container.m_bOpen)
        return "cannot open " + path;
    return std::string(container.GetDirSheet()) + "|" + container.GetDirRelease();
}

/// The text of the label that is the first stamp of a container.
std::string StampTextOf(const std::string& path)
{
    CRZM container(path.c_str(), "", 0);
    const std::string copy = Scratch("stamp-copy.lbl").string();
    if (container.GetNumStamps(0) == 0 || !container.SaveStampToFile(0, 0, copy.c_str()))
        return "no stamp";
    return labels::ReadLabelFile(copy).Text;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (platform::FolderExists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

/// A job of a scan with a label of "$" fields attached, a plot of a 30-character name, and a
/// layered document, which the station publishes through the recording batch object.
class PublishTest : public PrintShop {
protected:
    PublishTest()
    {
        platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                              "CLSID\\" + CLSID_kzwBatchPub.ToBracedString() + "\\InprocServer32")
            .WriteString("", test::BinaryPath("libRecordingBatchPub.so").string());
        station.Tree().SetSettingString("DEFAULT_DIRECTORIES/JUVPATH", work);
        station.Reload();
        SwitchOnAccounting(station);
        request = printing.RequestFor(Destination::Publish);
        setenv("BATCH_ANSWER", "1", 1);
        unsetenv("BATCH_REFUSE");
        unsetenv("BATCH_FAIL");

        records::Image& scan = AddScan(job, "scan.tif");
        records::LABEL_INFO stamp = labels::NewLabel();
        stamp.Text = "For $COMPANY";
        labels::WriteLabelFile(Scratch("stamp.lbl"), stamp);
        job.Header.Company = "Acme Blueprints";
        label = test::Slurp(Scratch("stamp.lbl"));
        job.AddFile(Scratch("stamp.lbl"), jobs::Place::MemberOf(scan));
        job.AddFile(
            test::WriteScratch(PlotName + ".plt", "IN;SP1;PU0,0;PD1016,0,1016,508,0,508,0,0;PU;"));

        // A layered document made of a copy of the scan.
        records::Image copy = AddScan(job, "page.tif").CopyAlone();
        job.ForgetImage(*job.Drawings().back());
        platform::CreateFolders(Scratch("docs"));
        EXPECT_TRUE(rzm::PImageToRZM(copy, {.folderPrefix = Scratch("docs/").string()}));
        job.AddFile(copy.RZMFileName);
    }

    /// The kinds and names of the accounted drawings.
    std::string AccountedKinds() const
    {
        const std::string file = ledgerdb::CurrentPeriodFile();
        return platform::FileExists(file)
                   ? test::Sql(file, "select Type, NumberOfSheets from SetAccounting join "
                                     "AccountingInformation using ([Key])")
                   : "";
    }

    /// What the run left in the working folder, but the converted drawings of the job.
    std::vector<std::string> LeftInWork() const
    {
        std::vector<std::string> left = FilesIn(work);
        for (const records::Image* drawing : job.AllDrawings())
            std::erase(left, platform::FileNameOf(drawing->FileName));
        return left;
    }

    static inline const std::string PlotName = "a-plot-of-thirty-characters-x";
    const std::string work = Scratch("work").string();
    const std::string published = platform::JoinPath(platform::StationFolder(), "published");
    std::string label;
};

TEST_F(PublishTest, EachCheckedDrawingBecomesAContainerThatThePublishedJobKeeps)
{
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::Printed) << result.problem;
    EXPECT_EQ(result.sheets, 3);

    const std::vector<std::string> names = FilesIn(published);
    ASSERT_EQ(names.size(), 3u);
    std::vector<std::string> texts;
    std::string stamped;
    for (const std::string& name : names) {
        texts.push_back(TextsOf(platform::JoinPath(published, name)));
        if (texts.back().starts_with("scan|"))
            stamped = StampTextOf(platform::JoinPath(published, name));
    }
    EXPECT_THAT(texts, UnorderedElementsAre("scan|print", PlotName.substr(0, 25) + "|plot",
                                            Not(HasSubstr("cannot open"))));

    EXPECT_EQ(stamped, "For Acme Blueprints");
    EXPECT_EQ(test::Slurp(Scratch("stamp.lbl")), label);
    EXPECT_EQ(job.Drawings()[0]->Members()[0]->FileName, Scratch("stamp.lbl").string());
    EXPECT_THAT(LeftInWork(), IsEmpty());
    EXPECT_TRUE(job.IsContainerJob);
    EXPECT_EQ(job.Header.ContainerId, "{C0117A1E-0000-0000-0000-000000000001}");
    ASSERT_TRUE(job.Drawings()[1]->ContainerInfo);
    EXPECT_EQ(job.Drawings()[1]->ContainerInfo->Sheet, "Sheet 1");
    for (const auto& drawing : job.Drawings())
        EXPECT_THAT(drawing->RZMFileName, IsEmpty());
    EXPECT_EQ(AccountedKinds(), "11|3");
}

TEST_F(PublishTest, ADrawingThatTheBatchDidNotTakeIsNeitherAccountedNorCountedPublished)
{
    setenv("BATCH_REFUSE", "scan", 1);
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::NothingPrinted);
    EXPECT_EQ(result.sheets, 2);
    EXPECT_FALSE(job.Drawings()[0]->ContainerInfo);
    EXPECT_TRUE(job.Drawings()[1]->ContainerInfo);
    EXPECT_THAT(boxes.Texts(), testing::Contains(HasSubstr("with 2 of its 3 checked drawings")));
    EXPECT_EQ(AccountedKinds(), "11|2");
    EXPECT_THAT(LeftInWork(), IsEmpty());
}

TEST_F(PublishTest, ABatchThatTookNoDrawingIsNotShown)
{
    setenv("BATCH_REFUSE", ".", 1);
    setenv("BATCH_FAIL", "DoModal", 1); // as a dialog that was opened would say
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::NothingPrinted);
    EXPECT_THAT(boxes.Texts(), testing::Contains(HasSubstr("none of its checked drawings")));
    EXPECT_THAT(boxes.Texts(), Not(testing::Contains(HasSubstr("The service is down."))));
    EXPECT_FALSE(job.IsContainerJob);
    EXPECT_EQ(AccountedKinds(), "");
    EXPECT_THAT(LeftInWork(), IsEmpty());
}

TEST_F(PublishTest, ADialogThatWasNotAnsweredWithPublishPublishesNothing)
{
    setenv("BATCH_ANSWER", "2", 1);
    job.Drawings()[1]->RZMFileName = "kept.RZM";
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::NothingPrinted);
    EXPECT_FALSE(job.IsContainerJob);
    EXPECT_EQ(job.Drawings()[1]->RZMFileName, "kept.RZM");
    EXPECT_EQ(AccountedKinds(), "");
    EXPECT_THAT(LeftInWork(), IsEmpty());
    EXPECT_EQ(test::Slurp(Scratch("stamp.lbl")), label);
}

TEST_F(PublishTest, ASecondPublishCarriesTheIdentifiersThatTheFirstWasGiven)
{
    job.AddFile(Scratch("scan.tif")); // one name twice: two containers
    ASSERT_EQ(Print().outcome, RunOutcome::Printed);
    EXPECT_THAT(FilesIn(published), testing::SizeIs(4));
    std::filesystem::remove_all(published);

    ASSERT_EQ(Print().outcome, RunOutcome::Printed);
    const std::vector<std::string> names = FilesIn(published);
    ASSERT_THAT(names, testing::SizeIs(4));
    for (const std::string& name : names) {
        CRZM container(platform::JoinPath(published, name).c_str(), "", 0);
        EXPECT_STREQ(container.GetContainerGUID(), "{C0117A1E-0000-0000-0000-000000000001}");
    }
    EXPECT_EQ(AccountedKinds(), "11|4\n11|4");
}

TEST_F(PublishTest, ACancelPublishesNothingAndLeavesNothingBehind)
{
    struct Cancelling final : PrintDisplay {
        StopRequest Show(const RunStatus&) override { return StopRequest::Cancel; }
    };
    printing.MakeDisplay = [] { return std::make_unique<Cancelling>(); };
    EXPECT_EQ(Print().outcome, RunOutcome::Cancelled);
    EXPECT_FALSE(job.IsContainerJob);
    EXPECT_EQ(AccountedKinds(), "");
    EXPECT_THAT(LeftInWork(), IsEmpty());
    EXPECT_EQ(test::Slurp(Scratch("stamp.lbl")), label);
}

TEST_F(PublishTest, AFailureMidwayLeavesTheJobAndTheWorkingFolderAsTheyWere)
{
    records::Image& broken = *job.Drawings().back();
    broken.FileName = test::WriteScratch("broken.RZM", "no layered document").string();
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::NothingPrinted);
    EXPECT_THAT(result.problem, HasSubstr("broken"));
    EXPECT_FALSE(job.IsContainerJob);
    EXPECT_EQ(AccountedKinds(), "");
    EXPECT_THAT(LeftInWork(), IsEmpty());
    EXPECT_EQ(job.Drawings()[0]->Members()[0]->FileName, Scratch("stamp.lbl").string());
    for (const auto& drawing : job.Drawings())
        EXPECT_THAT(drawing->RZMFileName, IsEmpty());
}

TEST_F(PublishTest, AFailingBatchObjectIsToldWithItsOwnWords)
{
    setenv("BATCH_FAIL", "DoModal", 1);
    const PrintResult result = Print();
    EXPECT_EQ(result.outcome, RunOutcome::NothingPrinted);
    EXPECT_THAT(result.problem, HasSubstr("The service is down."));
    EXPECT_THAT(boxes.Texts(), testing::Contains(HasSubstr("The service is down.")));
    EXPECT_EQ(AccountedKinds(), "");
    EXPECT_THAT(LeftInWork(), IsEmpty());
}

TEST(ContainerNames, TakeTheFirstFreeNameInTheFolder)
{
    const std::string folder = Scratch("names").string();
    platform::CreateFolders(folder);
    const std::string first = FirstFreeContainerName(folder, "A (1).RZM");
    EXPECT_EQ(platform::FileNameOf(first), "A (1).RZM");
    test::WriteScratch("names/A (1).RZM", "x");
    test::WriteScratch("names/A (1)_0.RZM", "x");
    EXPECT_EQ(platform::FileNameOf(FirstFreeContainerName(folder, "A (1).RZM")), "A (1)_1.RZM");
}

} // namespace
} // namespace shopfloor::output
