#include "netpublish/ui/navigation_dialog.h"

#include "netpublish/com_boundary.h"
#include "netpublish/help.h"
#include "netpublish/info_objects.h"
#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublish/service_values.h"
#include "netpublish/settings.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/details_dialogs.h"
#include "netpublish/ui/print_order.h"
#include "netpublishl/netpublishl.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace netpublish::ui {

namespace pui = platform::ui;
using qlnsclient::IQLNSContainer;
using qlnsclient::IQLNSDocument2;
using qlnsclient::IQLNSPage;
using qlnsclient::IQLNSSfDocument;

namespace {

/// What a list item carries: its node's identifier and kind.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int KindRole = Qt::UserRole + 2;
constexpr int DocumentKind = 1;
constexpr int ContainerKind = 2;
/// Tree items: the node, and the mark of a placeholder that gives an unlisted container its
/// expansion mark.
constexpr int NodeRole = Qt::UserRole + 1;
constexpr int PlaceholderRole = Qt::UserRole + 2;

/// The rights that publishing into a container takes.
constexpr std::int32_t PublishRight = 0x1000;
/// The user's own row at the top of the tree.
constexpr int RootImage = 6;
/// The frame of a thumbnail, and the width of the columns that only an issue shows.
constexpr QSize ThumbnailFrame(110, 90);
constexpr int IssueColumnWidth = 140;
/// Only this many characters of a text go into the context.
constexpr std::size_t LongestText = LongestRecordText;

const char* const LevelIcons[] = {"level-vault", "level-account", "level-client", "level-project",
                                  "level-issue", "drawing",       "level-user"};

std::string Cut(const std::string& text)
{
    return platform::Characters(text, 0, LongestText);
}

std::string Upper(std::string_view text)
{
    return pui::FromQt(pui::ToQt(text).toUpper());
}

/// The modification date as the list shows it: local time, month first.
QString ListDate(const Variant& date)
{
    const auto* value = date.GetIf<Variant::Date>();
    if (!value)
        return {};
    const auto utc = platform::FromOleDate(value->days);
    const auto time = utc ? platform::FromUtc(*utc) : std::nullopt;
    if (!time)
        return {};
    const platform::SystemTime local = platform::ToLocal(*time);
    const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return pui::ToQt(fmt::format("{:02}/{:02}/{:04} {:02}:{:02} {}", local.month, local.day,
                                 local.year, hour12, local.minute, local.hour < 12 ? "AM" : "PM"));
}

QString NowForList()
{
    const platform::SystemTime now = platform::ToLocal(platform::Now());
    return pui::ToQt(fmt::format("{:02}/{:02}/{:02} {:02}:{:02}:{:02}", now.month, now.day,
                                 now.year % 100, now.hour, now.minute, now.second));
}

QIcon LevelIcon(const Variant& typeText)
{
    return pui::LoadIcon(LevelIcons[static_cast<int>(ContainerTypeOf(TextOf(typeText)))]);
}

/// A picture of the service as an image; null when it cannot be read.
QImage ImageOf(qlnsclient::IQlnsPicture& picture)
{
    platform::Bytes bitmap;
    if (platform::Failed(picture.GetBitmap(&bitmap)))
        return {};
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bitmap.data()),
                       static_cast<int>(bitmap.size()), "BMP");
    return image;
}

} // namespace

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

int CNavListCtrl::CurrentRow() const
{
    const QModelIndex current = details_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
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

class CNetPublishDlg::Busy {
public:
    explicit Busy(CNetPublishDlg& dialog) : dialog_(dialog)
    {
        dialog_.tree_->acceptClicks = false;
        dialog_.list_->acceptClicks = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Busy()
    {
        QApplication::restoreOverrideCursor();
        dialog_.tree_->acceptClicks = true;
        dialog_.list_->acceptClicks = true;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    CNetPublishDlg& dialog_;
};

CNetPublishDlg::CNetPublishDlg(const NavigationResult& input, PublishContext& output,
                               QWidget* parent, int thumbnailStart, bool specificationsMode)
    : QDialog(parent),
      input_(input),
      output_(output),
      userName_(input.userName),
      thumbnailStart_(thumbnailStart),
      specificationsMode_(specificationsMode),
      tree_(new CNavTreeCtrl),
      list_(new CNavListCtrl),
      thumbnails_(new QCheckBox("&Thumbnails")),
      before_(new QPushButton("New File &Before")),
      after_(new QPushButton("New File &After")),
      republish_(new QPushButton("&Republish")),
      accept_(nullptr),
      hint_(new QLabel)
{
    setObjectName("navigation");
    setWindowTitle(pui::ToQt(Text(netpubtext::NavigationCaption).text));
    setWindowIcon(pui::LoadIcon("web"));
    for (const char* icon : LevelIcons)
        levelIcons_.push_back(pui::LoadIcon(icon));

    tree_->setObjectName("tree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setIconSize({21, 19});
    list_->setObjectName("list");
    list_->SetPictureSize(ThumbnailFrame);
    thumbnails_->setObjectName("thumbnailSwitch");
    thumbnails_->setToolTip("Toggles between List and Thumbnail View");
    before_->setObjectName("newBefore");
    before_->setToolTip("Publishes drawing before selected item");
    after_->setObjectName("newAfter");
    after_->setToolTip("Publishes drawing after selected item");
    republish_->setObjectName("republish");
    republish_->setToolTip("Republishes drawing over selected item");
    for (QPushButton* button : {before_, after_, republish_})
        button->setAutoDefault(false);
    hint_->setObjectName("hint");
    hint_->setWordWrap(true);

    auto* splitter = new QSplitter;
    splitter->addWidget(tree_);
    splitter->addWidget(list_);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);

    auto* commands = new QHBoxLayout;
    commands->addWidget(thumbnails_);
    commands->addStretch(1);
    commands->addWidget(before_);
    commands->addWidget(after_);
    commands->addWidget(republish_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    accept_ = buttons->button(QDialogButtonBox::Ok);
    accept_->setObjectName("accept");
    accept_->setText("&Publish");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->button(QDialogButtonBox::Help)->setObjectName("help");
    connect(buttons, &QDialogButtonBox::accepted, this, &CNetPublishDlg::OnAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNetPublishDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { ShowHelpTopic(this, help::Navigation); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelpTopic(this, help::Navigation); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(commands);
    layout->addWidget(hint_);
    layout->addWidget(buttons);

    const int character = fontMetrics().averageCharWidth();
    const int line = fontMetrics().height();
    resize(character * 130, line * 34);

    accept_->setEnabled(false);
    EnableInsertButtons(false, false, false);
    list_->Details().setColumnHidden(CNavListCtrl::DisciplineColumn, true);
    list_->Details().setColumnHidden(CNavListCtrl::RevisionColumn, true);
    list_->Details().setColumnHidden(CNavListCtrl::DateColumn, true);
    if (thumbnailStart_ != 0)
        thumbnails_->setChecked(thumbnailStart_ - 1 != 0);
    thumbnails_->setEnabled(false);

    navigator_.SetSession(input.session);
    navigator_.SetProgressOwner([this] {
        return std::make_unique<pui::ItemProgress>(Text(netpubtext::Caption).text, "web", this);
    });

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnTreeSelection(item); });
    connect(tree_, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnTreeExpanding(item); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this] { republishMode_ = false; });
    connect(list_, &CNavListCtrl::Clicked, this, &CNetPublishDlg::OnListClick);
    connect(list_, &CNavListCtrl::DoubleClicked, this, &CNetPublishDlg::OnListDoubleClick);
    connect(list_, &CNavListCtrl::ItemChanged, this, &CNetPublishDlg::OnListItemChanged);
    connect(thumbnails_, &QCheckBox::clicked, this, &CNetPublishDlg::OnThumbnailSwitch);
    connect(before_, &QPushButton::clicked, this, [this] { OnNewFile(true); });
    connect(after_, &QPushButton::clicked, this, [this] { OnNewFile(false); });
    connect(republish_, &QPushButton::clicked, this, &CNetPublishDlg::OnRepublish);
}

CNetPublishDlg::~CNetPublishDlg() = default;

int CNetPublishDlg::Run()
{
    // The service is asked once the dialog can be seen. A timer, not a posted call: the
    // dialogs that the start opens need the waiting events handled inside their own loops.
    QTimer::singleShot(1, this, [this] {
        const int result = InitDialogCustom();
        if (result != 1)
            done(result);
        else
            started_ = isVisible();
    });
    return pui::RunModal(*this);
}

void CNetPublishDlg::reject()
{
    done(static_cast<int>(NavigationEnd::Cancel));
}

int CNetPublishDlg::InitDialogCustom()
{
    thumbnails_->setEnabled(true);
    const HRESULT listed = navigator_.NavigateTo(Variant(std::string()), specificationsMode_);
    if (listed == NoChildContainers) {
        CNoVaultDlg(this).Run();
        return static_cast<int>(NavigationEnd::NoVault);
    }
    NavNode* root = nullptr;
    if (platform::Failed(listed) || platform::Failed(navigator_.GetCurrentNode(root)) || !root)
        return static_cast<int>(NavigationEnd::NotCreated);

    root->displayName = Variant(userName_);
    root->description = Variant(std::string("User Name"));
    QTreeWidgetItem* rootItem = InsertTreeItem(nullptr, root, levelIcons_[RootImage]);

    if (thumbnailStart_ == 0)
        thumbnails_->setChecked(Settings().lastContainer.empty() || Settings().showThumbnails);

    std::optional<FoundDocument> found;
    const HRESULT started = ComMethod("InitDialogCustom", [&] {
        if (!input_.drawingGuid.empty())
            found = AutoFindDocument(input_.drawingGuid);
        const std::string lastContainer = Settings().lastContainer;
        CNavigationOptionsDlg options(this);
        options.creationApp = input_.creationApp;
        options.foundLocation = found && input_.creationApp != static_cast<std::int32_t>(
                                                                   CreationApp::CalsPrinterDriver);
        options.lastLocation = lastContainer.empty() || Settings().lastUser == userName_;
        const int start = options.Run();
        if (start == CNavigationOptionsDlg::Cancelled) {
            done(static_cast<int>(NavigationEnd::Cancel));
            return;
        }
        if (start == CNavigationOptionsDlg::StartLast &&
            NavigateToContainerPath(lastContainer, {}, false) == platform::S_OK) {
            OnThumbnailSwitch();
            return;
        }
        if (start == CNavigationOptionsDlg::StartFound && found) {
            CheckCode(NavigateToContainerPath(found->container, found->document, true));
            OnThumbnailSwitch();
            SelectListItemByGuid(found->document);
            return;
        }
        OnThumbnailSwitch();
        ExpandItem(rootItem);
        // After a start at the last issue that failed half way, the top is listed again.
        if (listed_ != root) {
            AddChildrenToList(root);
            ProgTreeSelect(rootItem);
        }
        tree_->setFocus();
    });
    if (platform::Failed(started))
        done(static_cast<int>(NavigationEnd::Cancel));
    return 1;
}

std::optional<CNetPublishDlg::FoundDocument>
CNetPublishDlg::AutoFindDocument(const std::string& drawingGuid)
{
    std::string drawing = drawingGuid;
    std::erase(drawing, '{');
    std::erase(drawing, '}');
    const auto& session = input_.session;
    if (!session)
        RaiseComError(NETPUB_E_BADPTR);
    Variant documents;
    Check(session->SearchRzm(Variant::Missing(), Variant::Missing(), Variant(drawing),
                             Variant::Missing(), Variant::Missing(), &documents),
          session);
    const auto* array = documents.GetIf<Variant::Array>();
    if (!array || array->empty())
        return std::nullopt;
    const auto document = RequireObject<IQLNSDocument2>(array->front());
    const Variant id = Property(*document, &IQLNSDocument2::get_ID);
    const Variant parent = Property(*document, &IQLNSDocument2::get_ParentGuid);
    if (!parent.GetIf<std::string>())
        return std::nullopt;
    return FoundDocument{TextOf(id), TextOf(parent)};
}

HRESULT CNetPublishDlg::NavigateToContainerPath(const std::string& container,
                                                const std::string& document, bool selectDocument)
{
    const Busy busy(*this);
    return ComMethod("NavigateToContainerPath", [&]() -> HRESULT {
        // The issue lies five levels below the top: vault, account, client, project, issue.
        std::string path[6];
        std::string current = container;
        for (int level = 5; level >= 1; --level) {
            Variant object;
            Check(input_.session->GetContainer(Variant(current), &object), input_.session);
            const auto found = RequireObject<IQLNSContainer>(object);
            path[level] = TextOf(Property(*found, &IQLNSContainer::get_ID));
            current = TextOf(Property(*found, &IQLNSContainer::get_ParentGuid));
        }
        for (int level = 0; level <= 5; ++level) {
            if (const HRESULT result =
                    navigator_.NavigateTo(Variant(path[level]), specificationsMode_);
                platform::Failed(result))
                return result;
            NavNode* node = nullptr;
            CheckCode(navigator_.GetCurrentNode(node));
            CheckCode(AddChildrenToTree(node, false));
            if (level == 5) {
                AddChildrenToList(node);
                if (selectDocument)
                    SelectListItemByGuid(document);
            }
            if (QTreeWidgetItem* item = ItemOf(node)) {
                node->ownerWord1 = 1;
                expandingByCode_ = true;
                item->setExpanded(true);
                expandingByCode_ = false;
                ProgTreeSelect(item);
            }
        }
        return platform::S_OK;
    });
}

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

HRESULT CNetPublishDlg::CheckPublishRights()
{
    return ComMethod("CheckPublishRights", [&]() -> HRESULT {
        Variant object;
        Check(input_.session->GetContainer(Variant(currentContainerGuid_), &object),
              input_.session);
        const auto container = RequireObject<IQLNSContainer>(object);
        const Variant canPublish = Property(*container, &IQLNSContainer::get_CanPublish);
        const auto rights =
            NumberOf<std::int32_t>(Property(*container, &IQLNSContainer::get_UserRights));
        if (!(rights & PublishRight)) {
            CNoticeDlg(Text(netpubtext::NoPublishRight), this).Run();
            return platform::E_FAIL;
        }
        if (NumberOf<std::int32_t>(canPublish) == 0) {
            CNoticeDlg(Text(netpubtext::CannotPublish), this).Run();
            return platform::E_FAIL;
        }
        return platform::S_OK;
    });
}

void CNetPublishDlg::OnNewFile(bool before)
{
    if (CheckPublishRights() != platform::S_OK)
        return;
    republishMode_ = false;
    const NavNode* chosen = nullptr;
    if (selectedIndex_ >= 0) {
        if (platform::Failed(navigator_.NavigateTo(Variant(selectedDocumentGuid_))))
            return;
        NavNode* node = nullptr;
        if (platform::Failed(navigator_.GetCurrentNode(node)) || !node)
            return;
        chosen = node;
    }
    const std::optional<NewDocumentPlace> place = FindNewPrintSequence(
        chosen, before, navigator_.PrintSequenceBase(), navigator_.LastDocumentNode());
    if (!place)
        return;
    output_.republish = false;
    output_.printSequence = place->printSequence;
    output_.sequenceBefore = place->sequenceBefore;
    output_.sequenceAfter = place->sequenceAfter;
    output_.sequenceBase = place->sequenceBase;
    output_.predecessorGuid = place->predecessorGuid;
    (void)PrepareForContinue();
}

void CNetPublishDlg::OnRepublish()
{
    if (CheckPublishRights() != platform::S_OK)
        return;
    if (!specificationsMode_ && !ConfirmRepublish())
        return;
    republishMode_ = true;
    (void)PrepareForContinue();
}

bool CNetPublishDlg::ConfirmRepublish()
{
    if (input_.creationApp == static_cast<std::int32_t>(CreationApp::JobProgram))
        return true;
    stampCount_ = 0;
    const HRESULT counted = ComMethod("GetCountStamps", [&] {
        Variant object;
        Check(input_.session->GetDocument(Variant(selectedDocumentGuid_), &object), input_.session);
        const auto document = RequireObject<IQLNSDocument2>(object);
        documentName_ = TextOf(Property(*document, &IQLNSDocument2::get_Name));
        const Variant activePage = Property(*document, &IQLNSDocument2::get_ActivePage);
        const auto page =
            RequireObject<IQLNSPage>(Property(*document, &IQLNSDocument2::get_Page, activePage));
        const Variant stamps = Property(*page, &IQLNSPage::get_Stamp, Variant::Missing());
        if (const auto* array = stamps.GetIf<Variant::Array>())
            stampCount_ = static_cast<std::int32_t>(array->size());
    });
    if (platform::Failed(counted))
        return false;
    if (stampCount_ <= 0)
        return true;
    const platform::Answer answer =
        pui::ShowBox({.message = Text(netpubtext::StampWarning, stampCount_, documentName_),
                      .buttons = platform::Buttons::YesNo,
                      .icon = platform::Icon::Warning,
                      .caption = Text(netpubtext::Caption).text,
                      .defaultButton = 1},
                     this);
    return answer == platform::Answer::Yes;
}

bool CNetPublishDlg::PrepareForContinue()
{
    const HRESULT result = ComMethod("PrepareForContinue", [&] {
        if (republishMode_) {
            if (specificationsMode_)
                FillShellSFD();
            else
                FillShellRZM();
        } else {
            output_.sheet = Cut(platform::StemOf(input_.filePath));
            output_.revision = "1";
        }
        if (input_.creationApp != static_cast<std::int32_t>(CreationApp::JobProgram)) {
            int answer = 0;
            if (specificationsMode_) {
                CDocDetailsDlg details(output_, navigator_, this);
                details.SetContainerGuid(Variant(currentContainerGuid_));
                answer = details.Run() ? 1 : 2;
            } else {
                CPublishDetailsDlg details(output_, navigator_, input_.session, this);
                details.SetContainerGuid(Variant(currentContainerGuid_));
                Variant disciplines;
                navigator_.GetDisciplines(Variant(currentContainerGuid_), disciplines);
                details.SetDisciplines(disciplines);
                answer = details.Run();
            }
            if (answer != 1) {
                if (answer == 2)
                    list_->Select(selectedIndex_);
                output_.Clear();
                RaiseComError(NETPUB_E_ABORTWIZARD);
            }
        }
        FillShellInfo();

        // The entry as it will be: the chosen row, or a new one in its place.
        QStandardItemModel& model = list_->Model();
        int row = selectedIndex_;
        if (!republishMode_) {
            row = selectedIndex_ >= 0 ? selectedIndex_ : model.rowCount();
            const int image = model.rowCount();
            auto* name = new QStandardItem(pui::ToQt(output_.sheet));
            if (image < static_cast<int>(thumbnailImages_.size()))
                name->setIcon(thumbnailImages_[image]);
            const QSignalBlocker quiet(list_->Details().selectionModel());
            model.insertRow(row, {name, new QStandardItem(), new QStandardItem(),
                                  new QStandardItem(), new QStandardItem()});
        }
        if (row >= 0 && row < model.rowCount()) {
            model.item(row, 1)->setText(pui::ToQt(output_.description));
            model.item(row, 2)->setText(specificationsMode_ ? QString("Specs")
                                                            : pui::ToQt(output_.discipline));
            model.item(row, 3)->setText(pui::ToQt(output_.revision));
            model.item(row, 4)->setText(NowForList());
            const QSignalBlocker quiet(list_->Details().selectionModel());
            list_->Select(row);
        }
        accept_->setEnabled(true);
        positionDone_ = true;
        EnableInsertButtons(false, false, false);
    });
    if (result != platform::S_OK)
        return false;
    OnAccept();
    return true;
}

void CNetPublishDlg::FillShellRZM()
{
    Variant object;
    Check(input_.session->GetDocument(Variant(selectedDocumentGuid_), &object), input_.session);
    const auto document = RequireObject<IQLNSDocument2>(object);
    output_.sheet = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Sheet)));
    output_.description = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Description)));
    output_.discipline = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Discipline)));
    output_.disciplineGuid = Cut(TextOf(Property(*document, &IQLNSDocument2::get_DisciplineID)));
    output_.revision = Cut(TextOf(Property(*document, &IQLNSDocument2::get_Revision)));
    output_.printSequence =
        NumberOf<std::uint32_t>(Property(*document, &IQLNSDocument2::get_PrintSequence));
    output_.documentGuid = Property(*document, &IQLNSDocument2::get_ID);
    output_.republish = true;
    output_.containerGuid = Variant(currentContainerGuid_);
    output_.document = document;
}

void CNetPublishDlg::FillShellSFD()
{
    Variant object;
    Check(input_.session->GetSfDocument(Variant(selectedDocumentGuid_), &object), input_.session);
    const auto document = RequireObject<IQLNSSfDocument>(object);
    output_.sheet = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Name)));
    output_.description = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Description)));
    output_.revision = Cut(TextOf(Property(*document, &IQLNSSfDocument::get_Revision)));
    output_.printSequence =
        NumberOf<std::uint32_t>(Property(*document, &IQLNSSfDocument::get_PrintSequence));
    output_.documentGuid = Property(*document, &IQLNSSfDocument::get_ID);
    output_.republish = true;
    output_.containerGuid = Variant(currentContainerGuid_);
}

void CNetPublishDlg::FillShellInfo()
{
    (void)ComMethod("FillShellInfo", [&] {
        Variant* labels[] = {&output_.issueLabel, &output_.projectLabel, &output_.clientLabel,
                             &output_.accountLabel, &output_.vaultLabel};
        output_.containerGuid = Variant(currentContainerGuid_);
        Variant current(currentContainerGuid_);
        for (int level = 0; level < 5; ++level) {
            Variant object;
            Check(input_.session->GetContainer(current, &object), input_.session);
            const auto container = RequireObject<IQLNSContainer>(object);
            if (level == 0)
                output_.containerChosen = true;
            *labels[level] = Property(*container, &IQLNSContainer::get_UserDefinedID);
            if (level < 4)
                current = Property(*container, &IQLNSContainer::get_ParentGuid);
        }
    });
}

int CNetPublishDlg::SelectListItemByGuid(const std::string& guid)
{
    const std::string wanted = Upper(guid);
    QStandardItemModel& model = list_->Model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant id = model.item(row, 0)->data(IdRole);
        if (id.isValid() && Upper(pui::FromQt(id.toString())) == wanted) {
            list_->Select(row);
            return row;
        }
    }
    return -1;
}

void CNetPublishDlg::OnAccept()
{
    if (!positionDone_)
        return;
    Settings().lastContainer = currentContainerGuid_;
    Settings().lastUser = userName_;
    Settings().showThumbnails = thumbnails_->isChecked();
    done(static_cast<int>(NavigationEnd::Ok));
}

} // namespace netpublish::ui
