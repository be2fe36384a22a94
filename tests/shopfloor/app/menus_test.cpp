#include "shopfloor/app/features.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/queues/queue.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/shell/ui/workspace.h"
#include "support/folders.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace shopfloor {
namespace {

/// The key of a menu line: the letter behind its single "&".
std::optional<QChar> KeyOf(const QString& text)
{
    for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size();
         at = text.indexOf('&', at + 2)) {
        if (text[at + 1] != '&')
            return text[at + 1].toLower();
    }
    return std::nullopt;
}

void ExpectKeysOwnedOnce(const QMenu& menu, const QString& path)
{
    std::map<QChar, QStringList> lines;
    for (QAction* line : menu.actions()) {
        if (line->isSeparator() || !line->isVisible())
            continue;
        if (const auto key = KeyOf(line->text()))
            lines[*key].append(line->text());
        if (line->menu())
            ExpectKeysOwnedOnce(*line->menu(), path + " > " + line->text());
    }
    for (const auto& [key, texts] : lines)
        EXPECT_EQ(texts.size(), 1) << path.toStdString() << ": " << texts.join(", ").toStdString();
}

TEST(ProgramMenus, NoTwoLinesOfAMenuShareTheirKey)
{
    shell::Station station;
    shell::MainFrame frame{station};
    InstallFeatures(frame.GetWorkspace());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // With every recent list in its menu, then with a job, then with a queue in front.
    station.Recent(shell::RecentList::Jobs).Add(test::WriteScratch("a.job", "").string());
    station.Recent(shell::RecentList::Queues).Add(test::Scratch("a.Q").string());
    test::WriteScratch("in/PER_Q.INI", "[PLOTTER]\nDefaultPrinter=64\n");
    queues::CreateQueueFile(test::Scratch("in/IN.Q").string(), {});
    for (int step = 0; step < 3; ++step) {
        if (step == 1)
            (void)jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
        if (step == 2)
            (void)frame.GetWorkspace().Open(test::Scratch("in/IN.Q").string());
        QTest::qWait(50);
        for (QAction* title : frame.menuBar()->actions()) {
            if (title->menu())
                ExpectKeysOwnedOnce(*title->menu(), title->text());
        }
    }
}

TEST(ProgramToolbar, HoldsTheMainButtonsInTheirOrderWithTheirArrows)
{
    shell::Station station;
    shell::MainFrame frame{station};
    InstallFeatures(frame.GetWorkspace());
    frame.show();
    const std::string job = test::WriteScratch("a.job", "").string();
    station.Recent(shell::RecentList::Jobs).Add(job);
    QTest::qWait(50);

    // Each button as its name and text, an arrow as "v", a separator as "|".
    QStringList bar;
    QToolButton* addFiles = nullptr;
    for (QAction* each : frame.findChild<QToolBar*>("mainToolBar")->actions()) {
        if (each->isSeparator()) {
            bar << "|";
        } else if (auto* button = qobject_cast<QToolButton*>(
                       frame.findChild<QToolBar*>("mainToolBar")->widgetForAction(each))) {
            bar << button->objectName() + " " + button->text() +
                       (button->popupMode() == QToolButton::MenuButtonPopup ? " v" : "");
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
            if (button->objectName() == "button32840")
                addFiles = button;
        }
    }
    EXPECT_EQ(bar.join(", ").toStdString(),
              "button32840 Add Files v, |, button32883 Convert v, |, button32785 Properties v, |, "
              "button32792 View v, |, button32791 Pens v, |, button32863 Stamp v, |, "
              "button32864 Send v, |, button33059 Accounting v, |, "
              "button33125 Layered documents");

    // Without a job to convert, its button is greyed; the recent jobs are under the first arrow.
    EXPECT_FALSE(frame.findChild<QToolButton*>("button32883")->isEnabled());
    ASSERT_TRUE(addFiles && addFiles->menu());
    emit addFiles->menu()->aboutToShow();
    QStringList lines;
    for (const QAction* line : addFiles->menu()->actions())
        lines << line->statusTip();
    EXPECT_TRUE(lines.contains(QString::fromStdString(job))) << lines.join(";").toStdString();
}

} // namespace
} // namespace shopfloor
