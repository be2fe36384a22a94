// The batch publishing dialog: the rows of a BatchPublish in the tree-list control, the target's
// names, and the buttons; every edit, menu and button goes to the rows' model.
#pragma once

#include "netpublish/batch_publish.h"
#include "netpublish/ui/branch_list_wrapper.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;

namespace netpublish::ui {

class BatchPublishDialog final : public QDialog {
    Q_OBJECT
public:
    /// The model's target is chosen (BatchPublish::Open) before the dialog is shown.
    BatchPublishDialog(BatchPublish& model, QWidget* parent = nullptr);
    ~BatchPublishDialog() override;

    CBranchList& List() { return list_; }
    /// Shows the model again: rows, lists, target names and whether OK may be pressed.
    void Refresh();

    /// The dialog's buttons, as the user presses them.
    void AddFiles(const QStringList& files);
    void ChooseTargetAgain();
    void accept() override;

protected:
    /// Enter belongs to the control that has the focus, where it ends the edit in hand; it never
    /// presses the default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EndLabelEdit(int row, int column, int choice, const QString& text);
    void ComboSelected(int row, int column, int choice, const QString& text);
    void ShowContextMenu(int row, int column, int x, int y, int flags);
    std::vector<std::size_t> SelectedRows() const;
    void SaveColumnWidths();
    void OpenWideEnoughForTheColumns();

    BatchPublish& model_;
    CBranchList list_;
    std::vector<std::int32_t> handles_;
    QLineEdit* account_ = nullptr;
    QLineEdit* client_ = nullptr;
    QLineEdit* issue_ = nullptr;
    QLineEdit* project_ = nullptr;
    QLineEdit* vault_ = nullptr;
    QPushButton* ok_ = nullptr;
};

/// Shows the dialog modally over the owner window, for the windows' RunBatchDialog: 1 after an OK
/// that sent every row, 2 after Cancel.
std::int32_t RunBatchDialog(std::intptr_t owner, BatchPublish& model);

} // namespace netpublish::ui
