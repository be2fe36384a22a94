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

} // namespace
} // namespace shopfloor
