#include "shopfloor/logs/ui/html_report_dlg.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "shopfloor/logs/ui/browser.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shopfloor::logs {

std::string LocalFileOf(const std::string& url)
{
    std::string_view path = url;
    if (platform::StartsWithNoCase(path, "file:")) {
        path.remove_prefix(5);
        // "file:///x" and "file://x" name the same file as "file:/x".
        while (path.starts_with("//"))
            path.remove_prefix(1);
    }
    return platform::ResolvePath(std::string(path));
}

CHtmlReportDlg::CHtmlReportDlg(QWidget* parent)
    : QDialog(parent), browser_(new BrowserView(this)), print_(new QPushButton("&Print..."))
{
    setObjectName("htmlReport");
    print_->setObjectName("print");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("close");
    buttons->addButton(print_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(print_, &QPushButton::clicked, browser_, &BrowserView::PrintPage);
    connect(browser_, &BrowserView::CloseRequested, this, &QDialog::reject);
    resize(900, 700);
}

int CHtmlReportDlg::exec()
{
    const bool small = platform::ToUpper(url).find("RZM_INFO") != std::string::npos;
    print_->setEnabled(!small);
    print_->setVisible(!small);
    if (small) {
        resize(500, 470);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    if (!title.empty())
        setWindowTitle(platform::ui::ToQt(title));
    if (!url.empty())
        browser_->ShowFile(LocalFileOf(url));
    return QDialog::exec();
}

} // namespace shopfloor::logs
