#include "platform/ui/boxes.h"
#include "platform/ui/command_table.h"
#include "platform/ui/grid_header.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress_window.h"
#include "support/ui/windows.h"

#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace platform::ui {
namespace {

enum : CommandId { Save = 1, Undo, Missing };

TEST(CommandTable, ShortcutsAndMenusFollowTheFrontTable)
{
    std::string ran;
    bool canUndo = false;
    QWidget window;
    CommandTable frame, document;
    frame.Add({.id = Save, .text = "Save", .run = [&] { ran += "frame "; }});
    document.Add({.id = Save, .text = "Save Job", .run = [&] { ran += "job "; }});
    document.Add({.id = Undo,
                  .text = "Undo",
                  .shortcut = QKeySequence::Undo,
                  .run = [&] { ran += "undo "; },
                  .enabled = [&] { return canUndo; }});
    frame.Install(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto lines = [&] {
        QMenu menu;
        frame.Fill(menu, {Save, Undo, SubMenu("Empty", {Missing})});
        QStringList texts;
        for (const QAction* action : menu.actions()) {
            if (action->isVisible())
                texts << action->text();
        }
        return texts.join(',').toStdString();
    };

    frame.SetFront(&document);
    EXPECT_EQ(lines(), "Save Job,Undo");
    EXPECT_FALSE(frame.Run(Undo));
    canUndo = true;
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    frame.Action(Save)->trigger();

    frame.SetFront(nullptr);
    EXPECT_EQ(lines(), "Save");
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    frame.Action(Save)->trigger();
    EXPECT_EQ(ran, "undo job frame ");
}

TEST(BoxPresenter, ShowsAWorkerThreadsQuestionOnTheGuiThread)
{
    const BoxPresenter messages;
    test::WhenModal(
        [](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::No)->click(); });
    auto answer = std::async(std::launch::async, [] { return Ask("Go on?", Buttons::YesNo); });
    while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    EXPECT_EQ(answer.get(), Answer::No);
}

TEST(ProgressWindow, CancelIsRememberedUnlessItIsDisabled)
{
    ProgressWindow window("Converting", "convert");
    window.SetDelay({});
    window.SetCancellable(false);
    ASSERT_TRUE(window.Continue());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.Continue());

    window.SetCancellable(true);
    test::Click(window, "cancel");
    EXPECT_FALSE(window.Continue());
    EXPECT_FALSE(window.isVisible());
}

TEST(GridHeader, ShortensCaptionsAndReportsClicksPastHiddenColumns)
{
    QTableWidget table(1, 3);
    auto* header = new GridHeader;
    table.setHorizontalHeader(header);
    header->SetColumns({{1, ColumnKind::Text, 120, "Drawing"},
                        {2, ColumnKind::Number, 0, "Copies"},
                        {3, ColumnKind::ChoiceList, 50, "Alignment"}});
    table.show();
    test::Snapshot(table, "header");
    EXPECT_EQ(std::vector({header->sectionSize(0), header->sectionSize(1), header->sectionSize(2)}),
              std::vector({120, 0, 50}));
    EXPECT_EQ(FitCaption("Alignment", header->fontMetrics(), 5), "A...");
    EXPECT_EQ(FitCaption("Alignment", header->fontMetrics(), 500), "Alignment");

    QSignalSpy clicks(header, &GridHeader::ColumnClicked);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, {145, 5});
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
}

TEST(Placement, AWindowLargerThanTheScreenIsFittedIntoIt)
{
    const QRect screen(0, 0, 1024, 768);
    const struct {
        QRect wanted, fitted;
    } cases[] = {
        {{0, 0, 1560, 960}, {0, 0, 1024, 768}},       {{100, 50, 900, 980}, {100, 0, 900, 768}},
        {{600, 500, 800, 400}, {224, 368, 800, 400}}, {{-40, -10, 300, 200}, {0, 0, 300, 200}},
        {{20, 30, 300, 200}, {20, 30, 300, 200}},
    };
    for (const auto& [wanted, fitted] : cases)
        EXPECT_EQ(FitWithin(wanted, screen), fitted) << wanted.x() << "," << wanted.y();
}

TEST(Icons, EveryOneRenders)
{
    const QFileInfoList files = QDir(":/icons").entryInfoList();
    ASSERT_FALSE(files.empty());
    for (const QFileInfo& file : files)
        EXPECT_FALSE(LoadIcon(FromQt(file.baseName())).pixmap(24).isNull())
            << FromQt(file.baseName());
}

TEST(Icons, APictureShownAgainIsTheOneAlreadyRendered)
{
    // Every window that loads the same picture shares its rendering rather than adding a copy.
    const QPixmap first = LoadIcon("print").pixmap(32);
    const QPixmap second = LoadIcon("print").pixmap(32);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

} // namespace
} // namespace platform::ui
