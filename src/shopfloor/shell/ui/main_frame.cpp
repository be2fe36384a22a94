#include "shopfloor/shell/ui/main_frame.h"

#include "netpublish/classes.h"
#include "platform/class_table.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "shopfloor/settings/profile.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/frame_commands.h"
#include "shopfloor/shell/ui/frame_menus.h"
#include "shopfloor/shell/ui/main_status_bar.h"
#include "shopfloor/shell/ui/status_animation.h"
#include "shopfloor/shell/window_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

constexpr std::chrono::milliseconds StatePeriod{200};
constexpr QSize FirstSize{1560, 980};
constexpr QSize LeastFirstSize{1020, 645};
constexpr QMargins ScreenMargins{10, 30, 10, 10}; // Room for the desktop's own frame.
constexpr QSize MainIconSize{28, 28};
constexpr QSize DocumentIconSize{20, 20};

constexpr const char* BarSection = "BarSettings";
constexpr const char* BarKey = "State";

QStringList LocalFilesOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

MainFrame::MainFrame(Station& station)
    : station_(station),
      workspace_(new Workspace(station)),
      statusBar_(new CMainStatusBar(workspace_->Commands())),
      baseTitle_(ui::ToQt(GetAppTitle()))
{
    setObjectName("mainFrame");
    if (const platform::HRESULT made =
            platform::CreateInstance(netpublish::CLSID_KzwNetPublish, webPublisher_);
        platform::Failed(made))
        platform::LogWarning(fmt::format("Web publishing is not available (0x{:08X}).",
                                         static_cast<std::uint32_t>(made)));
    buttons_ = MainButtons(static_cast<bool>(webPublisher_));
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setCentralWidget(workspace_);
    setStatusBar(statusBar_);
    resize(FirstSize.boundedTo(
        screen()->availableSize().shrunkBy(ScreenMargins).expandedTo(LeastFirstSize)));

    BuildMainToolBar();
    addToolBarBreak();
    documentToolBar_ = addToolBar("Document Toolbar");
    documentToolBar_->setObjectName("documentToolBar");
    documentToolBar_->setMovable(false);
    documentToolBar_->setIconSize(DocumentIconSize);

    AddFrameCommands(*workspace_);
    AddStationCommands(*workspace_);
    AddBarCommands();
    workspace_->Commands().Install(*this);

    workspace_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(workspace_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (!workspace_->viewport()->childAt(at))
            workspace_->Commands().Popup(BackgroundMenu(), workspace_->mapToGlobal(at), this);
    });
    connect(workspace_, &Workspace::ActiveChanged, this, &MainFrame::ShowActiveBars);
    connect(workspace_, &Workspace::InfoBarSet, this, &MainFrame::DockInfoBar);
    connect(workspace_, &Workspace::StatusTextSet, this, &MainFrame::ShowStatus);
    // The status comes back when the hint of a menu line or button has gone.
    connect(statusBar_, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !status_.isEmpty())
            statusBar_->showMessage(status_);
    });

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainFrame::RefreshState);
    timer->start(StatePeriod);
    ShowActiveBars();
}

MainFrame::~MainFrame()
{
    // The documents go first, while the information bar and the station are still there.
    workspace_->disconnect(this);
    statusBar_->disconnect(this);
    delete std::exchange(workspace_, nullptr);
    webPublisher_.Reset();
}

void MainFrame::BuildMainToolBar()
{
    mainToolBar_ = addToolBar("Main Toolbar");
    mainToolBar_->setObjectName("mainToolBar");
    mainToolBar_->setMovable(false);
    for (const MainButton& each : buttons_) {
        if (!mainButtons_.empty())
            mainToolBar_->addSeparator();
        auto* button = new QToolButton;
        button->setObjectName(QString("button%1").arg(each.command));
        button->setText(each.text);
        button->setIcon(ui::LoadIcon(each.icon));
        button->setIconSize(MainIconSize);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        if (each.dropDown) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMenu(new QMenu(button));
        }
        connect(button, &QToolButton::clicked, this,
                [this, id = each.command] { workspace_->Commands().Action(id)->trigger(); });
        mainButtons_.push_back(mainToolBar_->addWidget(button));
    }

    auto* gap = new QWidget;
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    mainToolBar_->addWidget(gap);
    auto* animation = new CStatusAnimateCtrl;
    mainToolBar_->addWidget(animation);
    connect(workspace_, &Workspace::ClipRequested, animation, &CStatusAnimateCtrl::PlayClip);
}

void MainFrame::AddBarCommands()
{
    AddBarCommand(cmd::ShowMainToolBar, "&Main Toolbar", mainToolBar_);
    AddBarCommand(cmd::ShowStatusBar, "Status &Bar", statusBar_);
    ui::CommandTable& commands = workspace_->Commands();
    commands.Add({.id = cmd::ShowDocumentToolBar,
                  .text = "&Document Toolbar",
                  .run =
                      [this] {
                          wantsDocumentToolBar_ = !wantsDocumentToolBar_;
                          RefreshState();
                      },
                  .checked = [this] { return wantsDocumentToolBar_; }});
    commands.Add({.id = cmd::SaveBars,
                  .text = "&Save Bar Layout",
                  .hint = "Start with the bars as they are now",
                  .run = [this] {
                      platform::IniFile::Update(ProgramProfile, [this](platform::IniFile& profile) {
                          profile.SetString(BarSection, BarKey, saveState().toHex().toStdString());
                      });
                      QApplication::beep();
                  }});
    commands.Add({.id = cmd::Exit,
                  .text = "E&xit",
                  .icon = "exit",
                  .shortcut = QKeySequence("Ctrl+Q"),
                  .hint = "End the program",
                  .run = [this] { close(); }});
}

void MainFrame::AddBarCommand(int id, const ui::Label& text, QWidget* bar)
{
    workspace_->Commands().Add({.id = id,
                                .text = text,
                                .run = [bar] { bar->setVisible(bar->isHidden()); },
                                .checked = [bar] { return !bar->isHidden(); }});
}

void MainFrame::DockInfoBar(QWidget* bar)
{
    auto* dock = new QDockWidget("Information", this);
    dock->setObjectName("infoDock");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget); // The bar has a heading and a button of its own.
    dock->setWidget(bar);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    AddBarCommand(cmd::ShowInfoBar, "&Information Bar", dock);
}

void MainFrame::ShowAsLastTime()
{
    const std::string bars = platform::IniFile::Load(ProgramProfile).GetString(BarSection, BarKey);
    if (!bars.empty())
        restoreState(QByteArray::fromHex(QByteArray::fromStdString(bars)));

    if (const auto placement = station_.LastPlacement()) {
        const QRect area(placement->left, placement->top, placement->right - placement->left,
                         placement->bottom - placement->top);
        // On a smaller screen than last time it must still show its buttons and status.
        if (area.intersects(screen()->virtualGeometry()))
            setGeometry(ui::FitOnScreen(area));
        if (placement->maximised)
            setWindowState(Qt::WindowMaximized);
    }
    ShowActiveBars();
    show();
}

void MainFrame::SavePlacement()
{
    const QRect area = normalGeometry();
    station_.SavePlacement({isMaximized(), area.left(), area.top(), area.left() + area.width(),
                            area.top() + area.height()});
}

void MainFrame::ShowActiveBars()
{
    ui::CommandTable& commands = workspace_->Commands();

    // Deleted later, because it may be one of their commands that brought another window up.
    for (QAction* title : menuBar()->actions()) {
        menuBar()->removeAction(title);
        title->menu()->deleteLater();
    }
    for (auto& [title, items] : MenuBarOf(*workspace_))
        commands.Fill(*menuBar()->addMenu(title), std::move(items));

    for (QAction* action : documentToolBar_->actions()) {
        documentToolBar_->removeAction(action);
        if (action->isSeparator())
            action->deleteLater();
    }
    if (DocumentWindow* active = workspace_->Active())
        commands.Fill(*documentToolBar_, active->Bars().toolBar);

    for (std::size_t index = 0; const MainButton& each : buttons_) {
        auto* button =
            static_cast<QToolButton*>(mainToolBar_->widgetForAction(mainButtons_[index++]));
        if (!each.dropDown)
            continue;
        ui::MenuItems items = DropDownOf(*workspace_, each.command);
        items.insert(items.begin(), {each.command, ui::Separator});
        commands.Fill(*button->menu(), std::move(items));
    }
    RefreshState();
}

void MainFrame::RefreshState()
{
    const ui::CommandTable& commands = workspace_->Commands();
    for (std::size_t index = 0; const MainButton& each : buttons_) {
        // A button stays in its place, greyed while no window or feature can do its command.
        QAction* button = mainButtons_[index++];
        if (const ui::Command* command = commands.Find(each.command))
            mainToolBar_->widgetForAction(button)->setToolTip(command->hint);
        button->setEnabled(commands.IsEnabled(each.command));
    }

    const DocumentWindow* active = workspace_->Active();
    documentToolBar_->setVisible(wantsDocumentToolBar_ && !documentToolBar_->actions().empty());
    statusBar_->SetPanes(active ? active->StatusPanes() : std::vector<StatusPane>{});
    UpdateTitle();
}

void MainFrame::ShowStatus(const QString& text)
{
    status_ = text;
    statusBar_->showMessage(text);
    UpdateTitle();
}

void MainFrame::UpdateTitle()
{
    const DocumentWindow* active = workspace_->Active();
    setWindowTitle(FrameTitle(baseTitle_, active ? active->Title() : ui::Label(), status_));
}

void MainFrame::changeEvent(QEvent* event)
{
    // A maximised window adds its own name to the title, which has it already.
    if (event->type() == QEvent::WindowTitleChange && workspace_)
        UpdateTitle();
    QMainWindow::changeEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    event->setAccepted(workspace_->CloseAll());
    if (event->isAccepted()) {
        ui::ReportingFailure([this] { SavePlacement(); });
        emit Closed();
    }
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalFilesOf(*event->mimeData()).empty())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    // A move would let the source delete files that a job only refers to.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit FilesDropped(LocalFilesOf(*event->mimeData()));
}

} // namespace shopfloor::shell
