#include "../server_fixture.h"
#include "platform/files.h"
#include "prefhost/legacy_conversion.h"
#include "prefhost/plain_value.h"
#include "prefhost/ui/config_man_dialog.h"
#include "prefhost/ui/key_tree.h"
#include "support/ui/windows.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

namespace prefhost {
namespace {

using test::Child;
using test::Click;

/// Answers the next message box, and notes its text.
void Answer(QString& text, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    test::WhenModal([&text, button](QWidget& window) {
        auto& box = dynamic_cast<QMessageBox&>(window);
        text = box.text();
        box.button(button)->click();
    });
}

void Find(QWidget& dialog, const QString& text)
{
    Child<QComboBox>(dialog, "search").setEditText(text);
    Click(dialog, "findNext");
    QCoreApplication::processEvents();
}

QWidget& Page(QWidget& dialog)
{
    return *static_cast<QStackedLayout*>(Child<QGroupBox>(dialog, "value").layout())
                ->currentWidget();
}

void TypeNumber(QWidget& dialog, const QString& text)
{
    test::Type(*Child<QAbstractSpinBox>(Page(dialog), "number").findChild<QLineEdit*>(), text);
}

QString Selected(QWidget& dialog)
{
    return Child<QTreeWidget>(dialog, "keys").currentItem()->text(0);
}

using Show = ServerTest;

TEST_F(Show, AppliesEditsOnOkAndOnlyTheHistoryOnCancel)
{
    constexpr std::string_view Port = "PRINT/SETTINGS/OUTPUT/LPTPORT";
    config->ConvertIniFile();
    test::WhenModal([](QWidget& dialog) {
        EXPECT_EQ(Child<QLabel>(dialog, "status").text(), "Last saved: never");
        Find(dialog, "parallel port");
        TypeNumber(dialog, "3");
        auto& search = Child<QComboBox>(dialog, "search");
        search.setEditText("30000");
        QTest::keyClick(&search, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the search box searches";
        EXPECT_EQ(Selected(dialog), "Polling interval  <30000>");
        Click(dialog, "cancel");
    });
    EXPECT_EQ(config->Show(), ShowCancelled);
    EXPECT_EQ(Number(Port), "1");
    EXPECT_EQ(Define("CONFIG_MAN/HISTORY", "LIST"), "30000 | parallel port");
    EXPECT_NE(Number("CONFIG_MAN/RECT_BOTTOM"), "0");

    test::WhenModal([](QWidget& dialog) {
        Find(dialog, "parallel port");
        TypeNumber(dialog, "7");
        QString warning;
        Answer(warning);
        Find(dialog, "30000");
        EXPECT_EQ(warning, "Parallel port: Enter a number from 1 to 6.");
        EXPECT_EQ(Selected(dialog), "Parallel port  <7>");
        Answer(warning);
        Click(dialog, "ok");
        EXPECT_TRUE(dialog.isVisible());
        // Letters are not taken, and a number too large for any setting is out of its range.
        TypeNumber(dialog, "9x9999999999a99");
        EXPECT_EQ(Child<QAbstractSpinBox>(Page(dialog), "number").text(), QString(13, '9'));
        Answer(warning);
        Click(dialog, "ok");
        EXPECT_EQ(warning, "Parallel port: Enter a number from 1 to 6.");
        TypeNumber(dialog, "6");
        test::Snapshot(dialog, "configuration-manager");
        Click(dialog, "ok");
    });
    EXPECT_EQ(config->Show(), ShowAccepted);
    EXPECT_EQ(Number(Port), "6");
    EXPECT_FALSE(platform::FileExists(file)) << "saving is up to the caller";
}

class Editor : public testing::Test {
protected:
    /// The key shows under its path segment, having no name of its own.
    CKeyValue& Define(std::string_view path, std::string_view definition)
    {
        settings.DefineKey({.tag = path, .defaultString = definition});
        return *settings.Find(path);
    }

    QWidget& Open()
    {
        dialog = std::make_unique<CConfigManDlg>(settings);
        dialog->show();
        return *dialog;
    }

    std::vector<KeyItem*> Items()
    {
        return dynamic_cast<KeyTree&>(Child<QTreeWidget>(*dialog, "keys")).Items();
    }

    CSettingsTree settings;
    std::unique_ptr<CConfigManDlg> dialog;
};

TEST_F(Editor, EveryBuiltInKeyHasItsTextsAndIcon)
{
    ConvertLegacySettings(settings);
    settings.SetAdmin(true);
    Open();
    EXPECT_GT(Items().size(), 280u);
    for (const KeyItem* item : Items()) {
        const CTreeItemData& data = item->Data();
        SCOPED_TRACE(data.key.name);
        EXPECT_NE(data.library.Text(data.key.nameId), "");
        EXPECT_EQ(data.description.isEmpty(), data.key.descriptionId == 0);
        EXPECT_FALSE(data.library.Icon(data.key.iconId).pixmap(16).isNull());
        if (const auto* choice = std::get_if<COptionValue>(&data.key.data)) {
            for (const std::int32_t option : choice->options)
                EXPECT_NE(data.library.Text(option), "");
        }
    }
}

TEST_F(Editor, TheSelectedKeyKeepsItsIconAsItIs)
{
    ConvertLegacySettings(settings);
    Open();
    auto& tree = Child<QTreeWidget>(*dialog, "keys");
    QTreeWidgetItem* first = tree.topLevelItem(0);
    const auto iconArea = [&] {
        const QRect row = tree.visualItemRect(first);
        return tree.viewport()
            ->grab({row.left(), row.top(), tree.iconSize().width() + 2, row.height()})
            .toImage();
    };
    tree.setCurrentItem(tree.topLevelItem(1));
    const QImage unselected = iconArea();
    tree.setCurrentItem(first);
    ASSERT_TRUE(first->isSelected());
    EXPECT_EQ(iconArea(), unselected) << "only the label shows the selection";
}

TEST_F(Editor, ViewsHideAndLockWholeSubtrees)
{
    Define("LOCKED", "KEY | | VIEW_READONLY");
    Define("LOCKED/CHILD", "FILE");
    Define("ADMIN", "KEY | | VIEW_ADMIN");
    Define("NEVER", "KEY | | VIEW_NEVER");
    Define("NEVER/HIDDEN", "INT");
    QWidget& window = Open();
    EXPECT_EQ(Items().size(), 2u);
    Find(window, "child");
    EXPECT_FALSE(Page(window).isEnabled());
    EXPECT_EQ(Child<QGroupBox>(window, "value").title(), "CHILD [read-only]");
    Find(window, "locked");
    EXPECT_EQ(Selected(window), "LOCKED") << "the search goes round";

    QString warning;
    Answer(warning);
    Find(window, "hidden");
    EXPECT_TRUE(warning.startsWith("'hidden' "));

    settings.SetAdmin(true);
    Open();
    EXPECT_EQ(Items().size(), 3u);
}

TEST_F(Editor, LookingAtAKeyChangesNothing)
{
    for (const auto& [path, definition] : {std::pair("A", "FLOAT | | | 1.23456"),
                                           {"B", "COMBO | | | 7 | 100"},
                                           {"C", "RADIO | | | 4 | 1 | 2 | 3 | 4 | 5"},
                                           {"D", "DATE | | | 2-29-2004"},
                                           {"E", "TIME | | | 9:5:7"},
                                           {"F", "IP | | | 192.168.0.1"},
                                           {"G", "LIST | | | 1 | a"},
                                           {"H", "CHECK | | | TRUE"},
                                           {"I", "STRING | | | text"}})
        Define(path, definition);
    QWidget& window = Open();
    for (KeyItem* item : Items()) {
        item->treeWidget()->setCurrentItem(item);
        test::Snapshot(window, "page-" + item->Data().name);
    }
    Click(window, "ok");
    for (const KeyItem* item : Items())
        EXPECT_FALSE(item->Data().changed) << item->Data().key.name;
}

TEST_F(Editor, EachPageStoresItsEdit)
{
    Define("SECTION", "KEY");
    const auto& radio = Define("RADIO", "RADIO | UiStrings.dll | | 0 | 63420 | 63421");
    const auto& combo = Define("COMBO", "COMBO | | | 0 | 63420 | 63421");
    const auto& real = Define("REAL", "FLOAT | | | 9.5 | 10 | 0");
    const auto& date = Define("DAY", "DATE | | | 2-29-2004");
    const auto& flag = Define("FLAG", "BOOL | | | FALSE");
    const auto& address = Define("HOST", "IP | | | 10.0.0.1");
    auto& list = Define("NAMES", "LIST | | | 2 | a | b");
    std::get<CStringListValue>(list.data).hasLimits = true;
    std::get<CStringListValue>(list.data).maximumCount = 2;
    settings.Set("DAY", Slot::Value, TimeDateFields{1, 1, 2020});
    QWidget& window = Open();

    Find(window, "radio");
    Click(Page(window), "option2");
    Find(window, "combo");
    Child<QComboBox>(Page(window), "options").setCurrentIndex(1);
    Find(window, "radio");
    Click(Page(window), "option2");
    Find(window, "real");
    Child<QAbstractSpinBox>(Page(window), "number").stepUp();
    Child<QAbstractSpinBox>(Page(window), "number").stepDown();
    Find(window, "day");
    Click(Page(window), "default");
    Find(window, "flag");
    Click(Page(window), "check");
    Find(window, "host");
    Child<QSpinBox>(Page(window), "field2").setValue(7);
    Find(window, "names");
    auto& entries = Child<QListWidget>(Page(window), "list");
    Click(Page(window), "add");
    EXPECT_EQ(entries.count(), 2);
    entries.setCurrentRow(0);
    Click(Page(window), "delete");
    Click(Page(window), "add");
    test::Type(*entries.findChild<QLineEdit*>(), "c");
    Click(window, "ok");

    EXPECT_THAT(
        (std::array{FormatValue(radio), FormatValue(combo), FormatValue(real), FormatValue(date),
                    FormatValue(flag), FormatValue(address), FormatValue(list)}),
        testing::ElementsAre("1", "1", "8.50", "2-29-2004", "TRUE", "10.7.0.1", "b | c"));
}

TEST_F(Editor, TextsAndPathsAreCheckedOnLeaving)
{
    const std::string folder = test::Scratch("new");
    Define("SHORT", "STRING | | | | 3");
    Define("EMPTY", "FILE");
    Define("FOLDER", "DIR | | | " + folder);
    QWidget& window = Open();
    QString text;

    test::Type(Child<QLineEdit>(Page(window), "text"), "four");
    Answer(text);
    Find(window, "empty");
    EXPECT_EQ(Selected(window), "SHORT  <four>");
    test::Type(Child<QLineEdit>(Page(window), "text"), "two");
    Find(window, "empty");

    Answer(text, QMessageBox::No);
    Find(window, "folder  <");
    EXPECT_EQ(Selected(window), "EMPTY  <>");
    Answer(text, QMessageBox::Yes);
    Find(window, "folder  <");

    Answer(text, QMessageBox::Yes);
    Click(window, "ok");
    EXPECT_TRUE(platform::FolderExists(folder));
    EXPECT_EQ(FormatValue(*settings.Find("SHORT")), "two");
}

TEST_F(Editor, PaperSizesAreTypedInTheUnitsOfTheirRow)
{
    CKeyValue& key = settings.Root().Append(NewKeyValue(KeyType::PaperSize, "SIZES")).key;
    std::get<CPaperSizeValue>(key.data).Append({3307, 4677, PaperUnits::Inches, "A4"});
    QWidget& window = Open();
    auto& grid = Child<QTreeView>(Page(window), "sizes");
    const auto enter = [&](int row, int column, const QString& text) {
        const QModelIndex cell = grid.model()->index(row, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        QTest::keyClicks(grid.indexWidget(cell), text);
        QTest::keyClick(grid.indexWidget(cell), Qt::Key_Return);
        QCoreApplication::processEvents();
        return cell.data().toString();
    };

    EXPECT_EQ(enter(0, 1, ""), "8.27");
    Click(Page(window), "add");
    test::Type(*grid.indexWidget(grid.currentIndex()), "Mine");
    EXPECT_EQ(enter(0, 1, "1200"), "999.00");
    EXPECT_EQ(enter(0, 1, "8x.5"), "8.50");
    EXPECT_EQ(enter(0, 3, "m"), "mm");
    EXPECT_EQ(enter(0, 2, ""), "305");
    EXPECT_EQ(enter(0, 2, "30000"), "25375");
    EXPECT_EQ(enter(0, 2, "210"), "210");
    test::Snapshot(window, "page-sizes");
    Click(window, "ok");

    EXPECT_THAT(std::get<CPaperSizeValue>(key.data).entries,
                testing::ElementsAre(PaperSizeEntry{3400, 3307, PaperUnits::Millimetres, "Mine"},
                                     PaperSizeEntry{3307, 4677, PaperUnits::Inches, "A4"}));
}

} // namespace
} // namespace prefhost
