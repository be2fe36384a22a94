// The navigation dialog's tree and list: filling them from the service, selection, expansion
// and thumbnails.
#include "netpublish/ui/navigation_parts.h"

namespace netpublish::ui {

QTreeWidgetItem* CNetPublishDlg::InsertTreeItem(QTreeWidgetItem* parent, NavNode* node,
                                                const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, pui::ToQt(TextOf(node->displayName)));
    item->setIcon(0, icon);
    item->setToolTip(0, pui::ToQt(TextOf(node->description)));
    item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    treeItems_[node] = item;
    auto* placeholder = new QTreeWidgetItem(item);
    placeholder->setData(0, PlaceholderRole, true);
    return item;
}

QTreeWidgetItem* CNetPublishDlg::ItemOf(const NavNode* node) const
{
    const auto found = treeItems_.find(node);
    return found == treeItems_.end() ? nullptr : found->second;
}

NavNode* CNetPublishDlg::NodeOf(const QTreeWidgetItem* item) const
{
    if (!item || item->data(0, PlaceholderRole).toBool())
        return nullptr;
    return reinterpret_cast<NavNode*>(item->data(0, NodeRole).value<quintptr>());
}

HRESULT CNetPublishDlg::AddChildrenToTree(NavNode* node, bool collapse)
{
    // Called once the node is listed: its placeholder goes when nothing of the tree lies below
    // it (documents are never shown in the tree), or when its children replace it.
    QTreeWidgetItem* parent = ItemOf(node);
    if (!parent)
        return node ? NETPUB_E_TREEINSERT : platform::S_OK;
    if (node->firstChild && treeItems_.contains(node->firstChild))
        return platform::S_OK;
    for (int at = parent->childCount() - 1; at >= 0; --at) {
        if (parent->child(at)->data(0, PlaceholderRole).toBool())
            delete parent->takeChild(at);
    }
    if (!node->firstChild || node->firstChild->documentLevel)
        return platform::S_OK;
    for (NavNode* child = node->firstChild; child; child = child->nextSibling) {
        QTreeWidgetItem* item = InsertTreeItem(parent, child, LevelIcon(child->typeText));
        if (collapse)
            item->setExpanded(false);
    }
    return platform::S_OK;
}

bool CNetPublishDlg::CurrentIsIssue() const
{
    return listed_ && listed_->typeCode == ContainerType::Issue;
}

bool CNetPublishDlg::CurrentIssueEmpty() const
{
    return CurrentIsIssue() && !listed_->firstChild;
}

void CNetPublishDlg::AddChildrenToList(NavNode* node)
{
    QStandardItemModel& model = list_->Model();
    model.removeRows(0, model.rowCount());
    listed_ = node;
    currentContainerGuid_ = node->IdText();
    const bool issue = node->typeCode == ContainerType::Issue;
    QTreeView& details = list_->Details();
    for (int column :
         {CNavListCtrl::DisciplineColumn, CNavListCtrl::RevisionColumn, CNavListCtrl::DateColumn}) {
        details.setColumnHidden(column, !issue);
        if (issue)
            details.setColumnWidth(column, std::max(details.columnWidth(column), IssueColumnWidth));
    }
    if (issue)
        HandleThumbnails(*node);
    else
        thumbnailImages_.clear();
    selectedIndex_ = -1;
    firstChild_ = node->firstChild;

    QList<QList<QStandardItem*>> rows;
    int index = 0;
    for (const NavNode* child = node->firstChild; child; child = child->nextSibling, ++index) {
        auto* name = new QStandardItem(pui::ToQt(TextOf(child->displayName)));
        const bool document = child->documentLevel;
        if (const auto* id = child->id.GetIf<std::string>())
            name->setData(pui::ToQt(*id), IdRole);
        name->setData(document ? DocumentKind : ContainerKind, KindRole);
        name->setIcon(document && index < static_cast<int>(thumbnailImages_.size())
                          ? thumbnailImages_[index]
                          : LevelIcon(child->typeText));
        QList<QStandardItem*> row{name, new QStandardItem(pui::ToQt(TextOf(child->description)))};
        if (document) {
            const std::string discipline = TextOf(child->discipline);
            const auto* revision = child->revision.GetIf<std::string>();
            row << new QStandardItem(discipline.empty() ? QString("SPECS") : pui::ToQt(discipline))
                << new QStandardItem(revision ? pui::ToQt(*revision) : QString())
                << new QStandardItem(ListDate(child->modifiedDate));
        }
        rows.push_back(std::move(row));
    }
    {
        const QSignalBlocker quiet(details.selectionModel());
        for (QList<QStandardItem*>& row : rows)
            model.appendRow(row);
    }
    if (NavNode* last = navigator_.LastDocumentNode();
        last && last->parent == node && !last->nextSibling && last->documentLevel)
        SelectListItemByGuid(last->IdText());
}

QIcon CNetPublishDlg::ComposeThumbnail(const QImage& picture) const
{
    QPixmap frame(ThumbnailFrame);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(QColor(0xc0, 0xc0, 0xc0));
    painter.drawRect(frame.rect().adjusted(0, 0, -1, -1));
    if (!picture.isNull()) {
        const QImage fitted = picture.width() > frame.width() || picture.height() > frame.height()
                                  ? picture.scaled(frame.size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)
                                  : picture;
        painter.drawImage((frame.width() - fitted.width()) / 2,
                          (frame.height() - fitted.height()) / 2, fitted);
    }
    return QIcon(frame);
}

void CNetPublishDlg::HandleThumbnails(const NavNode& issue)
{
    thumbnailImages_.clear();
    if (!issue.firstChild)
        EnableInsertButtons(false, true, false);
    // The pictures that stand in for a missing thumbnail: none available, and none asked for
    // (also the picture of a new entry). Made once per listing, whatever its length.
    const auto standIn = [this](const char* icon, QIcon::Mode mode) {
        const QSize size = ThumbnailFrame / 2;
        return ComposeThumbnail(pui::LoadIcon(icon).pixmap(size, mode).toImage());
    };
    const QIcon noThumbnail = standIn("drawing", QIcon::Disabled);
    const QIcon notAsked = standIn("drawing", QIcon::Normal);
    for (const NavNode* child = issue.firstChild; child; child = child->nextSibling) {
        if (!child->hasThumbnail)
            thumbnailImages_.push_back(notAsked);
        else if (child->thumbnail)
            thumbnailImages_.push_back(ComposeThumbnail(ImageOf(*child->thumbnail)));
        else
            thumbnailImages_.push_back(noThumbnail);
    }
    thumbnailImages_.push_back(notAsked);
    hint_->setText(pui::ToQt(Text(netpubtext::DrawingLevelHint).text));
}

void CNetPublishDlg::ProgTreeSelect(QTreeWidgetItem* item)
{
    if (!item || tree_->currentItem() == item)
        return;
    ignoreNextSelection_ = true;
    tree_->setCurrentItem(item);
    ignoreNextSelection_ = false;
}

void CNetPublishDlg::ExpandItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (item->isExpanded())
        OnTreeExpanding(item);
    else
        item->setExpanded(true);
}

void CNetPublishDlg::OnTreeSelection(QTreeWidgetItem* item)
{
    if (ignoreNextSelection_) {
        ignoreNextSelection_ = false;
        return;
    }
    EnableInsertButtons(false, false, false);
    republishMode_ = false;
    NavNode* node = NodeOf(item);
    if (!node)
        return;
    const Busy busy(*this);
    (void)ComMethod("AddChildrenToList", [&] {
        CheckCode(navigator_.NavigateTo(node->id, specificationsMode_));
        NavNode* current = nullptr;
        CheckCode(navigator_.GetCurrentNode(current));
        AddChildrenToList(current);
    });
}

void CNetPublishDlg::OnTreeExpanding(QTreeWidgetItem* item)
{
    republishMode_ = false;
    if (expandingByCode_)
        return;
    EnableInsertButtons(false, false, false);
    NavNode* node = NodeOf(item);
    if (!node || node->ownerWord1 == 1)
        return;
    node->ownerWord1 = 1;
    const Busy busy(*this);
    (void)ComMethod("AddChildrenToTree", [&] {
        const HRESULT listed = navigator_.NavigateTo(node->id, specificationsMode_);
        if (listed != NoChildContainers)
            CheckCode(listed);
        NavNode* current = nullptr;
        CheckCode(navigator_.GetCurrentNode(current));
        CheckCode(AddChildrenToTree(current, true));
        AddChildrenToList(current);
        ProgTreeSelect(item);
    });
}

bool CNetPublishDlg::UsableDocument(int row) const
{
    if (row < 0 || row >= list_->Model().rowCount())
        return false;
    const QStandardItem* item = list_->Model().item(row, 0);
    return item->data(KindRole).toInt() == DocumentKind && item->data(IdRole).isValid();
}

bool CNetPublishDlg::UsableContainer(int row) const
{
    if (row < 0 || row >= list_->Model().rowCount())
        return false;
    const QStandardItem* item = list_->Model().item(row, 0);
    return item->data(KindRole).toInt() == ContainerKind && item->data(IdRole).isValid();
}

void CNetPublishDlg::OnListClick(int row)
{
    if (CurrentIsIssue() && row < 0)
        EnableInsertButtons(false, true, false);
    else
        EnableInsertButtons(false, false, false);
    selectedIndex_ = -1;
    if (UsableDocument(row)) {
        const Busy busy(*this);
        (void)SaveThumbnailClick(row);
    }
}

void CNetPublishDlg::OnListDoubleClick(int row)
{
    if (CurrentIssueEmpty())
        EnableInsertButtons(false, true, false);
    else
        EnableInsertButtons(false, false, false);
    if (UsableDocument(row)) {
        (void)SaveThumbnailClick(row);
        return;
    }
    if (!UsableContainer(row))
        return;
    const std::string id = pui::FromQt(list_->Model().item(row, 0)->data(IdRole).toString());
    NavNode* node = navigator_.Find(id);
    if (QTreeWidgetItem* item = ItemOf(node)) {
        ExpandItem(item);
        ProgTreeSelect(item);
    }
}

void CNetPublishDlg::OnListItemChanged(int row)
{
    EnableInsertButtons(false, false, false);
    selectedIndex_ = -1;
    if (UsableDocument(row))
        (void)SaveThumbnailClick(row);
}

bool CNetPublishDlg::SaveThumbnailClick(int row)
{
    const HRESULT result = ComMethod("SaveThumbnailClick", [&] {
        EnableInsertButtons(true, true, true);
        selectedIndex_ = row;
        republishMode_ = true;
        selectedDocumentGuid_ = pui::FromQt(list_->Model().item(row, 0)->data(IdRole).toString());
        CheckCode(navigator_.NavigateTo(Variant(selectedDocumentGuid_), specificationsMode_));
        NavNode* node = nullptr;
        if (platform::Failed(navigator_.GetCurrentNode(node)) || !node)
            RaiseComError(NETPUB_E_BADTHUMBNAILCLICK);
    });
    return result == platform::S_OK;
}

void CNetPublishDlg::EnableInsertButtons(bool before, bool after, bool republish)
{
    before_->setEnabled(!positionDone_ && before);
    after_->setEnabled(!positionDone_ && after);
    republish_->setEnabled(!positionDone_ && republish);
    if (!before && !republish) {
        after_->setText("&Add File");
        after_->setToolTip("Publishes drawing as first item in Issue");
    } else {
        after_->setText("New File &After");
        after_->setToolTip("Publishes drawing after selected item");
    }
}

void CNetPublishDlg::OnThumbnailSwitch()
{
    const bool pictures = thumbnails_->isChecked();
    navigator_.SetShowThumbnails(pictures);
    republishMode_ = false;
    if (pictures && firstChild_ && firstChild_->documentLevel && !firstChild_->hasThumbnail &&
        listed_) {
        // Listed without pictures: list the issue again with them.
        const Busy busy(*this);
        (void)ComMethod("HandleThumbnails NetPubDlg", [&] {
            CheckCode(navigator_.NavigateTo(listed_->id, specificationsMode_));
            NavNode* current = nullptr;
            CheckCode(navigator_.GetCurrentNode(current));
            AddChildrenToList(current);
        });
    }
    list_->ShowPictures(pictures);
}

} // namespace netpublish::ui
