// The navigation dialog: its window, its start and the way to the place it starts at.
#include "netpublish/ui/navigation_parts.h"

namespace netpublish::ui {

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

} // namespace netpublish::ui
