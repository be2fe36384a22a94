// The Configuration Manager: the visible keys, a search, and the value page of the selected key.
#pragma once

#include "prefhost/ui/editor_state.h"

#include <QDialog>
#include <QIcon>

#include <map>

class QComboBox;
class QGroupBox;
class QStackedLayout;

namespace prefhost {

class Heading;
class KeyItem;
class KeyTree;
class ValuePage;

/// Edits reach the tree on OK. The window's place and the search history do so on any close.
class CConfigManDlg final : public QDialog {
public:
    explicit CConfigManDlg(CSettingsTree& settings, QWidget* parent = nullptr);

    void accept() override;
    void done(int result) override;

protected:
    /// Enter in the search box searches, rather than closing the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* MakeSearchBox();
    QWidget* MakeValueFrame();
    QWidget* MakeButtons();
    QWidget* MakeStatusBar();
    void AddPage(ValuePage* page, std::initializer_list<KeyType> types);

    void Select(KeyItem* item);
    /// Takes the edit of the page that is shown; false when it is not acceptable.
    bool LeavePage();
    void ShowPage(KeyItem& item);
    void ShowHeading(const KeyItem* section);
    void FindNext();
    void FillHistory();
    void ApplyChanges();

    CSettingsTree& settings_;
    EditorState state_;
    QString title_;
    QIcon rootIcon_;

    Heading* heading_ = nullptr;
    QComboBox* search_ = nullptr;
    KeyTree* tree_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    std::map<KeyType, ValuePage*> pages_;

    KeyItem* shownItem_ = nullptr;
    ValuePage* shownPage_ = nullptr;
};

} // namespace prefhost
