// The navigation dialog's tree and list controls.
#include "netpublish/ui/navigation_parts.h"

namespace netpublish::ui {

// The tree.

void CNavTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (!acceptClicks && event->button() == Qt::LeftButton)
        return;
    QTreeWidget::mousePressEvent(event);
}

void CNavTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!acceptClicks && event->button() == Qt::LeftButton)
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

// The list.

CNavListCtrl::CNavListCtrl(QWidget* parent)
    : QWidget(parent),
      model_(new QStandardItemModel(0, 5, this)),
      stack_(new QStackedWidget),
      details_(new QTreeView),
      pictures_(new QListView)
{
    model_->setHorizontalHeaderLabels({pui::ToQt(Text(netpubtext::NameColumn).text),
                                       pui::ToQt(Text(netpubtext::DescriptionColumn).text),
                                       pui::ToQt(Text(netpubtext::DisciplineColumn).text),
                                       pui::ToQt(Text(netpubtext::RevisionColumn).text),
                                       pui::ToQt(Text(netpubtext::ModifiedColumn).text)});
    details_->setObjectName("details");
    details_->setModel(model_);
    details_->setRootIsDecorated(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    details_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    details_->setIconSize({20, 20});
    const int character = fontMetrics().averageCharWidth();
    for (const auto& [column, characters] : {std::pair{NameColumn, 24},
                                             {DescriptionColumn, 24},
                                             {DisciplineColumn, 14},
                                             {RevisionColumn, 10},
                                             {DateColumn, 20}})
        details_->setColumnWidth(column, character * characters);
    pictures_->setObjectName("pictures");
    pictures_->setModel(model_);
    pictures_->setSelectionModel(details_->selectionModel());
    pictures_->setViewMode(QListView::IconMode);
    pictures_->setResizeMode(QListView::Adjust);
    pictures_->setMovement(QListView::Static);
    pictures_->setUniformItemSizes(true);
    pictures_->setWordWrap(true);
    pictures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(pictures_)}) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->viewport()->installEventFilter(this);
        stack_->addWidget(view);
    }
    connect(details_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                emit ItemChanged(current.isValid() ? current.row() : -1);
            });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(stack_);
    setFocusProxy(details_);
}

void CNavListCtrl::ShowPictures(bool pictures)
{
    QWidget* shown = pictures ? static_cast<QWidget*>(pictures_) : details_;
    const bool focused = stack_->currentWidget()->hasFocus();
    stack_->setCurrentWidget(shown);
    setFocusProxy(shown);
    if (focused)
        shown->setFocus();
}

void CNavListCtrl::SetPictureSize(QSize size)
{
    pictures_->setIconSize(size);
    const int text = fontMetrics().height() * 3;
    pictures_->setGridSize({size.width() + 24, size.height() + text});
}

void CNavListCtrl::Select(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    details_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    details_->scrollTo(index);
    pictures_->scrollTo(index);
}

bool CNavListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (!acceptClicks)
        return true;
    auto* view = watched == details_->viewport() ? static_cast<QAbstractItemView*>(details_)
                                                 : static_cast<QAbstractItemView*>(pictures_);
    const QModelIndex hit = view->indexAt(mouse->position().toPoint());
    const int row = hit.isValid() ? hit.row() : -1;
    // The press has made the selection by the time the button comes up.
    if (type == QEvent::MouseButtonRelease)
        emit Clicked(row);
    else if (type == QEvent::MouseButtonDblClick)
        emit DoubleClicked(row);
    return false;
}

// The dialog.

} // namespace netpublish::ui
