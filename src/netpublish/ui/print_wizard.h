// The print wizard: the user chooses where a document goes (the service's vault, a local
// document server's vault, a file or one of the shop's printers) on a destination page, then a
// file page or an order page. Only the kind of destination is the answer.
#pragma once

#include "netpublish/print_destinations.h"
#include "netpublish/publish_windows.h"
#include "platform/ui/form_dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace netpublish::ui {

/// A page of the wizard, which closes with the button pressed.
class PrintWizardPage : public platform::ui::FormDialog {
    Q_OBJECT
public:
    enum class Close : int { Finish = 1, Cancel = 2, Back = 7, Next = 9 };

    PrintWizardPage(const platform::ui::Label& title, QWidget* owner);

    /// Runs the page modally; Cancel when nobody can answer it.
    Close Show();

protected:
    void showEvent(QShowEvent* event) override;

    QPushButton* back_;
    QPushButton* next_;
    QPushButton* finish_;
};

/// The destinations, with a picture each, and the description of the selected one.
class DestinationPage final : public PrintWizardPage {
    Q_OBJECT
public:
    DestinationPage(std::vector<PrintDestination> destinations, const std::string& title,
                    QWidget* owner);

    /// The selected entry's answer: the first entry's until the user selects, the service's
    /// vault when the list has no such entry.
    PrintWizardResult Chosen() const;

private:
    void Selected();

    std::vector<PrintDestination> destinations_;
    QListWidget* list_;
    QLabel* description_;
    int chosen_ = 0;
};

/// The file to print to.
class FilePage final : public PrintWizardPage {
    Q_OBJECT
public:
    explicit FilePage(QWidget* owner);

private:
    QComboBox* file_;
};

/// The order's details; sample values that the wizard does not pass on.
class OrderPage final : public PrintWizardPage {
    Q_OBJECT
public:
    explicit OrderPage(QWidget* owner);
};

/// The document server's queue: a server folder and a database, which the wizard does not pass on.
class QueueDialog final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit QueueDialog(QWidget* owner);

private:
    QComboBox* server_;
};

/// The wizard of one publishing object: the rows it offers and its title persist from run to
/// run; the pages, and the list of printers, are made anew for each run.
class PrintWizard final : public PrintWizardWindow {
public:
    explicit PrintWizard(std::intptr_t owner) : owner_(owner) {}

    std::int32_t Run() override;
    /// 1, and the row is offered after those enabled before; 0 for a row that the table lacks.
    std::int32_t EnableTarget(std::int32_t targetType) override;
    void SetTitle(const std::string& title) override { title_ = title; }

private:
    std::intptr_t owner_;
    std::vector<std::int32_t> rows_;
    std::string title_;
};

} // namespace netpublish::ui
