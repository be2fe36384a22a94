// A modal window that shows one local page, such as a query's result or a document's information,
// with a print button. A page closes it by linking to "YZOCLOSEWINDOW.HTML".
#pragma once

#include <QDialog>

#include <string>

class QPushButton;

namespace shopfloor::logs {

class BrowserView;

/// Set `title` and `url`, then call exec(). A `url` is a local path or a "file:" URL; Windows
/// spellings with drive letters and backslashes are resolved. A page whose name holds "rzm_info"
/// gets a small window without the print button.
class CHtmlReportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHtmlReportDlg(QWidget* parent = nullptr);

    std::string title;
    std::string url;

    int exec() override;

    [[nodiscard]] BrowserView& Browser() const { return *browser_; }
    [[nodiscard]] QPushButton& PrintButton() const { return *print_; }

private:
    BrowserView* browser_;
    QPushButton* print_;
};

/// The local file that a "file:" URL or a path names.
[[nodiscard]] std::string LocalFileOf(const std::string& url);

} // namespace shopfloor::logs
