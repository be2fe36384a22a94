// The work-order dialog: one page of the work orders in the hosted browser. The pages end it by
// going to their "close" and "done" pages, which never load; a receipt page meant for printing
// without the operator is loaded hidden and printed on the station's default printer.
#pragma once

#include "orderforms/page_protocol.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>
#include <string>

class QPushButton;
class QWebEngineView;
class QWebChannel;

namespace orderforms::ui {

class PageSchemeHandler;
class WODialog;

/// The dialog's results, which the work-order methods map to their own.
enum DialogResult : int { ResultOk = 1, ResultCancel = 2, ResultFailed = 3 };

/// What the pages' script reaches as `yzoHost`: the post of a form, and the host's file dialog
/// for the logo.
class PageHost final : public QObject {
    Q_OBJECT
public:
    explicit PageHost(WODialog& dialog) : dialog_(dialog) {}

    /// Stores the pairs (a JSON list of name and value pairs) that the page posts to `action`.
    /// False when they were not stored: the page is not one of the working directory's, or
    /// storing failed, which ends the dialog with a failure.
    Q_INVOKABLE bool post(const QString& action, const QString& pairs);
    /// The logo file that the operator chooses, or "". Only the working directory's own pages may
    /// ask: a page from elsewhere would learn local paths.
    Q_INVOKABLE QString chooseLogo();

private:
    WODialog& dialog_;
};

class WorkOrderPage final : public QWebEnginePage {
    Q_OBJECT
public:
    WorkOrderPage(QWebEngineProfile* profile, WODialog& dialog);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
    // A page that prints without the operator never waits on a box that nobody sees.
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;

private:
    WODialog& dialog_;
};

class WODialog final : public QDialog {
    Q_OBJECT
public:
    explicit WODialog(QWidget* owner);
    ~WODialog() override;

    void SetTitle(const std::string& title);
    /// "yzo:" and a full path, or a bare path for a receipt to print.
    void SetAddress(const std::string& address);

    /// Runs the dialog modally and gives its result.
    int Run();
    /// For a receipt page to print: loads it hidden, prints it and emits `Ended` with the result.
    /// Returns at once.
    void StartUnattended();
    /// Ends an unattended print that has not finished, with a failure; the page goes.
    void Cancel();

    bool Unattended() const { return unattended_; }
    /// Ends the dialog, or, unattended, reports the result.
    void End(int result);
    /// Stores what the shown page posts to `action`; see PageHost::post.
    bool Post(const std::string& action, const FormPairs& pairs);
    /// Whether the page shown is one of the working directory's own.
    bool ShowsOwnPage() const;
    /// What a navigation to `url` does: false when the dialog took it.
    bool Navigate(const QUrl& url);
    void AddScriptError(const QString& error);

signals:
    void Ended(int result);

private:
    void Load();
    void OnLoaded(bool ok);
    void OnPrint();
    void PrintUnattended();
    void SaveDisketteWork();
    void reject() override { End(ResultCancel); }
    bool event(QEvent* event) override;

    QWebEngineView* view_ = nullptr;
    WorkOrderPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    PageHost host_{*this};
    PageSchemeHandler* handler_ = nullptr;
    QPushButton* print_ = nullptr;
    QUrl address_;
    bool unattended_ = false;
    bool ended_ = false;
    bool printing_ = false;
    std::unique_ptr<QPrinter> printer_;
    QStringList scriptErrors_;
};

/// Shows a page in the dialog, owned by the window with that id (0 for none), and gives the
/// dialog's result; a failure in a process without a GUI.
int ShowWorkOrderDialog(const std::string& title, const std::string& address,
                        std::uint32_t ownerWindow);

/// The wait cursor over every window until the result goes; none without a GUI. A dialog that
/// runs meanwhile shows the normal cursor.
std::shared_ptr<void> ShowWaitCursor();

} // namespace orderforms::ui
