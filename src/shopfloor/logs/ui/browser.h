// The hosted browser of the accounting windows: local pages only, never from a cache, and a page
// closes its window by linking to "YZOCLOSEWINDOW.HTML".
#pragma once

#include <QWebEnginePage>
#include <QWebEngineView>

#include <string>

namespace shopfloor::logs {

/// Whether a link asks the window that shows it to close, in any letter case.
[[nodiscard]] bool IsCloseRequest(const QUrl& url);

class LocalPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LocalPage(QObject* parent);

signals:
    void CloseRequested();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

class BrowserView : public QWebEngineView {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);

    /// Shows a page of the program folder, afresh.
    void ShowFile(const std::string& path);
    [[nodiscard]] LocalPage& Page() const { return *page_; }

    /// Prints the page through the browser's own dialog.
    void PrintPage();

signals:
    void CloseRequested();

private:
    LocalPage* page_;
};

} // namespace shopfloor::logs
