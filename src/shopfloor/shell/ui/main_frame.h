// The program's main window: the menus and bars around the workspace.
#pragma once

#include "netpublish/publish_interfaces.h"
#include "shopfloor/shell/ui/frame_menus.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QMainWindow>

#include <vector>

class QDockWidget;
class QToolButton;

namespace shopfloor::shell {

class CMainStatusBar;
class CStatusAnimateCtrl;

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(Station& station);
    ~MainFrame() override;

    Workspace& GetWorkspace() const { return *workspace_; }

    /// Shows the frame as it was when the program last ended. Call it once the features are in.
    void ShowAsLastTime();

    /// The web publishing object of the run, or null when this installation could not make one.
    netpublish::IKzwNetPublish* WebPublisher() const { return webPublisher_.Get(); }

signals:
    /// Files were dropped beside the windows.
    void FilesDropped(const QStringList& paths);
    /// The frame has agreed to close, and its documents are closed.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMainToolBar();
    void AddBarCommands();
    void AddBarCommand(int id, const platform::ui::Label& text, QWidget* bar);
    void DockInfoBar(QWidget* bar);
    void ShowActiveBars();
    void RefreshState();
    void ShowStatus(const QString& text);
    void UpdateTitle();
    void SavePlacement();

    Station& station_;
    /// Made at start and released at the end without a call: the first operation that publishes
    /// logs in, and a station without the service runs as well without it.
    platform::Ptr<netpublish::IKzwNetPublish> webPublisher_;
    Workspace* workspace_;
    CMainStatusBar* statusBar_;
    QToolBar* mainToolBar_ = nullptr;
    QToolBar* documentToolBar_ = nullptr;
    std::vector<MainButton> buttons_;
    std::vector<QAction*> mainButtons_;
    QString baseTitle_;
    QString status_;
    bool wantsDocumentToolBar_ = true;
};

} // namespace shopfloor::shell
