#include "shopfloor/sending/ui/remote_sites_dialog.h"

#include "platform/station.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "uistrings/sending.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shopfloor::sending {
namespace {

namespace ui = platform::ui;

constexpr int ColumnWidth = 100;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CRemoteSitesDlg::CRemoteSitesDlg(RemoteSiteCalls calls, QWidget* owner)
    : QDialog(owner), calls_(std::move(calls))
{
    setObjectName("remoteSitesDialog");
    setWindowTitle("Remote Sites");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("sites");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({ui::Label(msg::SiteColumn), ui::Label(msg::LocationColumn),
                            ui::Label(msg::PhoneColumn), ui::Label(msg::AddressColumn)});
    for (int column = 0; column < list_->columnCount(); ++column)
        list_->setColumnWidth(column, ColumnWidth);
    // All four columns in view.
    list_->setMinimumWidth(list_->columnCount() * ColumnWidth + 2 * list_->frameWidth() + 4);
    auto* label = new QLabel("&Sites:", this);
    label->setBuddy(list_);
    remember_ = new QCheckBox("&Remember the address", this);
    remember_->setObjectName("remember");
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(remember_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* add = buttons->addButton("&Add to Poll List", QDialogButtonBox::ActionRole);
    add->setObjectName("add");
    add->setEnabled(static_cast<bool>(calls_.addPollAddress));
    QPushButton* fetch = buttons->addButton("&Fetch List", QDialogButtonBox::ActionRole);
    fetch->setObjectName("fetch");
    fetch->setEnabled(static_cast<bool>(calls_.requestList));
    QPushButton* about = buttons->addButton("&Description...", QDialogButtonBox::ActionRole);
    about->setObjectName("description");
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("close");
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(fetch, &QPushButton::clicked, this, [this] { OnFetch(); });
    connect(about, &QPushButton::clicked, this, [this] { OnDescription(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FillList();
}

void CRemoteSitesDlg::FillList()
{
    list_->clear();
    sites_ = ReadRemoteSites();
    for (const RemoteSite& site : sites_) {
        list_->addTopLevelItem(new QTreeWidgetItem({ui::ToQt(site.name), ui::ToQt(site.location),
                                                    ui::ToQt(site.phone), ui::ToQt(site.address)}));
    }
}

const RemoteSite* CRemoteSitesDlg::Selected() const
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    return row >= 0 && row < static_cast<int>(sites_.size()) && list_->currentItem()->isSelected()
               ? &sites_[row]
               : nullptr;
}

void CRemoteSitesDlg::OnAdd()
{
    const RemoteSite* site = Selected();
    if (!site || !calls_.addPollAddress)
        return;
    const WaitCursor waiting;
    list_->clearSelection();
    if (!site->address.empty())
        calls_.addPollAddress(site->address, remember_->isChecked());
}

void CRemoteSitesDlg::OnFetch()
{
    if (!calls_.requestList)
        return;
    const WaitCursor waiting;
    calls_.requestList(platform::ProgramFolder() + "/");
    FillList();
}

void CRemoteSitesDlg::OnDescription()
{
    const RemoteSite* site = Selected();
    if (!site)
        return;
    list_->clearSelection();
    ShowSiteInformation(*site, this);
}

void ShowSiteInformation(const RemoteSite& site, QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName("siteInformationDialog");
    dialog.setWindowTitle(ui::ToQt(msg::SiteInformationTitle(site.name).text));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(ui::ToQt(site.description), &dialog);
    text->setObjectName("description");
    text->setReadOnly(true);
    auto* label = new QLabel("&Description:", &dialog);
    label->setBuddy(text);
    layout->addWidget(label);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    ui::RunModal(dialog);
}

} // namespace shopfloor::sending
