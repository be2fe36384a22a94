// The progress windows of publishing and the box that answers by itself.
#include "netpublish/ui/progress_windows.h"
#include "netpublish/ui/timed_message_box.h"
#include "platform/ui/modal.h"
#include "support/ui/windows.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <gtest/gtest.h>

#include <vector>

namespace netpublish::ui {
namespace {

TEST(UploadProgress, ShowsTheTrueShareForAnyTotalAndNoneForNoTotal)
{
    CUploadProgressDlg progress(nullptr);
    ASSERT_TRUE(progress.Window().isVisible());
    auto& bar = ::test::Child<QProgressBar>(progress.Window(), "bar");
    struct Case {
        std::uint64_t done, size;
        int percent;
    };
    // Beyond 16 bits the share stays true; a total of 0 shows nothing sent.
    for (const Case& each : {Case{50, 200, 25}, Case{0, 0, 0}, Case{7, 0, 0},
                             Case{3'000'000'000, 6'000'000'000, 50}, Case{99'999, 100'000, 99}}) {
        EXPECT_TRUE(progress.Report({.itemDone = each.done, .itemSize = each.size}));
        EXPECT_EQ(bar.value(), each.percent) << each.done << " of " << each.size;
    }
    ::test::Snapshot(progress.Window(), "upload_progress");
    QTest::mouseClick(&::test::Child<QPushButton>(progress.Window(), "cancel"), Qt::LeftButton);
    EXPECT_FALSE(progress.Report({.itemDone = 60, .itemSize = 200}));
    EXPECT_TRUE(progress.Cancelled());
}

TEST(StepProgress, CountsTheStepsUnderItsBaseTextAndStopsOnCancel)
{
    CStepProgressDlg progress(nullptr, "Sending documents to the document service");
    ASSERT_TRUE(progress.Window().isVisible());
    EXPECT_TRUE(progress.Report({.totalDone = 35'000, .totalSize = 70'000}));
    EXPECT_EQ(::test::Child<QLabel>(progress.Window(), "step").text(),
              "Sending documents to the document service (35000 of 70000)");
    EXPECT_EQ(::test::Child<QProgressBar>(progress.Window(), "bar").value(), 50);
    ::test::Snapshot(progress.Window(), "step_progress");
    progress.SetBaseText("Listing");
    EXPECT_TRUE(progress.Report({.totalDone = 1, .totalSize = 3}));
    EXPECT_EQ(::test::Child<QLabel>(progress.Window(), "step").text(), "Listing (1 of 3)");
    QTest::keyClick(&progress.Window(), Qt::Key_Escape);
    EXPECT_FALSE(progress.Report({.totalDone = 2, .totalSize = 3}));
}

const std::vector<TimedButton> YesNoCancel = {{6, "Yes", true}, {7, "No"}, {2, "Cancel"}};

TEST(TimedMessageBox, AnswersTheDefaultWhenTimeRunsOutOrNobodyCanSeeIt)
{
    ::test::WhenModal([](QWidget& box) {
        EXPECT_EQ(box.objectName(), "timedBox");
        ::test::Snapshot(box, "timed_box");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 10'000));
    });
    EXPECT_EQ(TimedMessageBox("Tessary", "Replace the document?", 200, nullptr, YesNoCancel, true),
              6);

    platform::ui::SetOperatorPresent(false);
    EXPECT_EQ(TimedMessageBox("Tessary", "Replace?", NoTimeout, nullptr, YesNoCancel, true), 6);
    platform::ui::SetOperatorPresent(true);

    EXPECT_EQ(TimedMessageBox("Tessary", "None", NoTimeout, nullptr, {}, false), 0);
    const std::vector<TimedButton> seven(7, TimedButton{1, "OK", true});
    EXPECT_EQ(TimedMessageBox("Tessary", "Too many", NoTimeout, nullptr, seven, false), 0);
}

TEST(TimedMessageBox, AnswersThePressedButtonAndEscapeOnlyWhereCancelIsOffered)
{
    ::test::WhenModal([](QWidget& box) {
        QTest::mouseClick(&::test::Child<QPushButton>(box, "button1"), Qt::LeftButton);
    });
    EXPECT_EQ(TimedMessageBox("Tessary", "Replace?", 60'000, nullptr, YesNoCancel, true), 7);

    ::test::WhenModal([](QWidget& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible());
    });
    EXPECT_EQ(TimedMessageBox("Tessary", "Replace?", NoTimeout, nullptr, YesNoCancel, true), 2);

    // Without a Cancel button Escape does nothing; Enter takes the default.
    const std::vector<TimedButton> ok = {{1, "OK", true}};
    ::test::WhenModal([](QWidget& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(TimedMessageBox("Tessary", "Published.", NoTimeout, nullptr, ok, true), 1);
}

TEST(TimedMessageBox, PutsFourToSixButtonsInTwoRowsTheFirstTheLonger)
{
    for (const std::size_t count : {1u, 3u, 4u, 5u, 6u}) {
        std::vector<TimedButton> buttons;
        for (std::size_t at = 0; at < count; ++at)
            buttons.push_back({static_cast<std::int32_t>(at + 1), "Choice " + std::to_string(at)});
        std::vector<int> rows;
        ::test::WhenModal([&](QWidget& box) {
            for (std::size_t at = 0; at < count; ++at)
                rows.push_back(::test::Child<QPushButton>(box, QString("button%1").arg(at)).y());
            if (count == 5)
                ::test::Snapshot(box, "timed_box_five");
            ::test::Click(box, "button0");
        });
        EXPECT_EQ(TimedMessageBox("Tessary", "Choose", NoTimeout, nullptr, buttons, false), 1);
        const std::size_t first = count <= 3 ? count : (count + 1) / 2;
        for (std::size_t at = 0; at < count; ++at)
            EXPECT_EQ(rows[at], at < first ? rows.front() : rows.back()) << count << " " << at;
        EXPECT_EQ(rows.front() < rows.back(), count > 3) << count;
    }
}

} // namespace
} // namespace netpublish::ui
