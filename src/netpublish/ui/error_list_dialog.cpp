#include "netpublish/ui/error_list_dialog.h"

#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublishl/netpublishl.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace netpublish::ui {

namespace pui = platform::ui;

CErrorListDlg::CErrorListDlg(const ErrorList& errors, QWidget* owner)
    : FormDialog(Text(netpubtext::ErrorListCaption), owner), list_(new QTreeWidget)
{
    setObjectName("errorList");
    // A list to read: nothing to cancel.
    delete buttons_->button(QDialogButtonBox::Cancel);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({"Error Code", "Error Description"});
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, list_->fontMetrics().horizontalAdvance("0x8000000000"));
    Fields().AddRow("errors", "&Errors:", list_);
    for (const ErrorList::Line& line : errors.Lines())
        AddError(line.code, line.text);
    // Wide enough for the longest description, up to a hundred characters.
    list_->resizeColumnToContents(1);
    const int wanted = list_->columnWidth(0) + list_->columnWidth(1) + 4 * list_->frameWidth() +
                       list_->verticalScrollBar()->sizeHint().width();
    list_->setMinimumWidth(std::min(wanted, list_->fontMetrics().averageCharWidth() * 100));
}

bool CErrorListDlg::AddError(HRESULT code, const std::string& description)
{
    // The code as the service's records give it: lower-case hexadecimal without a prefix.
    auto* row = new QTreeWidgetItem(
        {QString::number(static_cast<std::uint32_t>(code), 16), pui::ToQt(description)});
    row->setToolTip(1, pui::ToQt(description));
    list_->addTopLevelItem(row);
    if (list_->topLevelItemCount() == 1)
        list_->setCurrentItem(row);
    return true;
}

void ErrorListWindows::ShowErrorList(const ErrorList& errors)
{
    QWidget* parent = nullptr;
    if (const std::intptr_t window = ModuleParentWindow())
        parent = QWidget::find(static_cast<WId>(window));
    CErrorListDlg dialog(errors, parent ? parent : pui::FrontWindow());
    (void)dialog.Run();
}

} // namespace netpublish::ui
