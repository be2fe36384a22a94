// The navigation dialog: the user walks the service's containers in a tree, sees the documents
// of an issue in a list (details or thumbnails), and chooses where the drawing goes: before or
// after a listed document, into an empty issue, or over a listed document. It then asks for the
// details, fills the caller's context and remembers the issue as the last one used.
#pragma once

#include "netpublish/navigation_records.h"
#include "netpublish/qlns_navigate.h"

#include <QDialog>
#include <QIcon>
#include <QTreeWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

namespace netpublish {
enum class NavigationEnd : int;
} // namespace netpublish

namespace netpublish::ui {

/// The container tree. While clicks are off, a press of the left button does nothing.
class CNavTreeCtrl final : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    bool acceptClicks = true;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

/// The children of the listed container, as details or as large pictures. The row is the item's
/// index; a press outside every item gives -1.
class CNavListCtrl final : public QWidget {
    Q_OBJECT
public:
    enum Column { NameColumn, DescriptionColumn, DisciplineColumn, RevisionColumn, DateColumn };

    explicit CNavListCtrl(QWidget* parent = nullptr);

    bool acceptClicks = true;
    QStandardItemModel& Model() { return *model_; }
    QTreeView& Details() { return *details_; }
    QListView& Pictures() { return *pictures_; }
    void ShowPictures(bool pictures);
    void SetPictureSize(QSize size);
    /// Selects, focuses and shows a row, or nothing for -1.
    void Select(int row);

signals:
    void Clicked(int row);
    void DoubleClicked(int row);
    void ItemChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* model_;
    QStackedWidget* stack_;
    QTreeView* details_;
    QListView* pictures_;
};

class CNetPublishDlg final : public QDialog {
    Q_OBJECT
public:
    /// `thumbnailStart` 0 takes the switch from the settings, n > 0 starts it as n - 1.
    CNetPublishDlg(const NavigationResult& input, PublishContext& output, QWidget* parent,
                   int thumbnailStart = 0, bool specificationsMode = false);
    ~CNetPublishDlg() override;

    /// Runs modally: 1 with the output complete, 2 when cancelled, -1 when the top of the service
    /// cannot be listed, -2 when it lists no container for the user.
    int Run();

    void reject() override;
    /// The start is done and the user may browse.
    bool Started() const { return started_; }

private:
    struct FoundDocument {
        std::string document;
        std::string container;
    };

    int InitDialogCustom();
    std::optional<FoundDocument> AutoFindDocument(const std::string& drawingGuid);
    HRESULT NavigateToContainerPath(const std::string& container, const std::string& document,
                                    bool selectDocument);
    HRESULT AddChildrenToTree(NavNode* node, bool collapse);
    void AddChildrenToList(NavNode* node);
    void HandleThumbnails(const NavNode& issue);
    QIcon ComposeThumbnail(const QImage& picture) const;
    QTreeWidgetItem* InsertTreeItem(QTreeWidgetItem* parent, NavNode* node, const QIcon& icon);
    void ProgTreeSelect(QTreeWidgetItem* item);
    void ExpandItem(QTreeWidgetItem* item);

    void OnTreeSelection(QTreeWidgetItem* item);
    void OnTreeExpanding(QTreeWidgetItem* item);
    void OnListClick(int row);
    void OnListDoubleClick(int row);
    void OnListItemChanged(int row);
    bool UsableDocument(int row) const;
    bool UsableContainer(int row) const;
    bool SaveThumbnailClick(int row);
    void EnableInsertButtons(bool before, bool after, bool republish);
    void OnThumbnailSwitch();
    void OnNewFile(bool before);
    void OnRepublish();
    HRESULT CheckPublishRights();
    bool ConfirmRepublish();
    bool PrepareForContinue();
    void FillShellRZM();
    void FillShellSFD();
    void FillShellInfo();
    int SelectListItemByGuid(const std::string& guid);
    void OnAccept();
    NavNode* NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const NavNode* node) const;
    bool CurrentIsIssue() const;
    bool CurrentIssueEmpty() const;
    /// Clicks off and the wait cursor while the service is asked.
    class Busy;

    const NavigationResult& input_;
    PublishContext& output_;
    std::string userName_;
    int thumbnailStart_;
    bool specificationsMode_;
    QLNSNavigate navigator_;
    std::string currentContainerGuid_;
    std::string selectedDocumentGuid_;
    int selectedIndex_ = -1;
    NavNode* firstChild_ = nullptr;
    NavNode* listed_ = nullptr;
    bool republishMode_ = false;
    bool positionDone_ = false;
    bool ignoreNextSelection_ = false;
    bool expandingByCode_ = false;
    bool started_ = false;
    std::unordered_map<const NavNode*, QTreeWidgetItem*> treeItems_;
    std::vector<QIcon> levelIcons_;
    std::vector<QIcon> thumbnailImages_;
    std::string documentName_;
    std::int32_t stampCount_ = 0;

    CNavTreeCtrl* tree_;
    CNavListCtrl* list_;
    QCheckBox* thumbnails_;
    QPushButton* before_;
    QPushButton* after_;
    QPushButton* republish_;
    QPushButton* accept_;
    QLabel* hint_;
};

/// The navigation dialog as the publishing windows run it: not created without an operator to
/// answer it, and any end but done, no top or no vault counted as cancelled.
NavigationEnd RunNavigationDialog(const NavigationResult& input, PublishContext& output,
                                  QWidget* parent, int thumbnailStart = 0,
                                  bool specificationsMode = false);

} // namespace netpublish::ui
