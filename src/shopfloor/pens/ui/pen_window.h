// The window of a pen set: its pens as a table, edited in place.
#pragma once

#include "graphics/pens/pen_document.h"
#include "shopfloor/pens/ui/pen_table_model.h"
#include "shopfloor/shell/ui/document_window.h"
#include "shopfloor/shell/ui/info_bar.h"

#include <functional>
#include <optional>

class QTableView;

namespace shopfloor::shell {
class RemotePenSet;
}

namespace shopfloor::pens {

/// Commands that only the pen window knows.
namespace pen_cmd {
enum : int {
    ApplyToAll = 32845,
    ApplyToFollowing = 31778,
    PenProperties = 32846,
    HideColumn = 32847,
    DefaultColumnWidth = 32849,
    AllDefaultWidths = 32851,
    WidthDown = 32935,
    WidthUp = 32936,
};
} // namespace pen_cmd

class CPenView final : public shell::DocumentWindow, public shell::PenPalette {
    Q_OBJECT
public:
    /// A new pen set, or the set of a file that `document` has read.
    CPenView(shell::Workspace& workspace, graphics::CPenDoc document);
    ~CPenView() override;

    std::string Path() const override { return document_.Path(); }
    bool IsModified() const override { return document_.IsModified(); }

    graphics::CPenDoc& Document() { return document_; }
    PenTableModel& Model() { return model_; }
    QTableView& Table() const { return *table_; }

    /// Copies the current cell's value to every unlocked pen, or to the current and later ones.
    void ApplyCurrent(bool toFollowing);
    /// Shows what someone else changed in the document.
    void DocumentChanged();
    /// Makes the pen current, and shows its sheet on the page of its width and look. False when
    /// the set has no such pen.
    bool EditPen(int pen);

    void OnActivated() override;

    std::string PaletteTitle() const override;
    int PaletteSize() const override;
    void DrawPattern(QPainter& painter, const QRect& area, int pattern) const override;
    bool ChoosePattern(int pattern) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommands();
    void ShowCellMenu(const QPoint& position);
    void ShowHeaderMenu(int column);
    /// The column choices as menu lines; choosing one stores it in `row`'s pen.
    void AddChoices(QMenu& menu, int column, int row, bool thenApplyToAll);
    void ChooseColour(const QModelIndex& cell);
    void Write(const std::string& path);
    /// The information bar marks the current pen's pattern.
    void ShowCurrentPattern();

    graphics::CPenDoc document_;
    PenTableModel model_;
    QTableView* table_;
};

/// What the rest of the program shares with the pen windows.
class PenSetFeature final : public QObject {
    Q_OBJECT
public:
    static PenSetFeature& Of(shell::Workspace& workspace);

    /// The window that has the file open, or null.
    CPenView* WindowOf(const std::string& path) const;

    /// Makes `penSet` work on the document of a window that has its file open, as the operator
    /// sees it there, locked pens and all.
    void ShareWith(shell::RemotePenSet& penSet) const;

    /// Asked when a window opens a file: a copy of that set which another holder gives up,
    /// changes and all, so that the window shows the set as it is.
    std::function<std::optional<graphics::CPenDoc>(const std::string& path)> adoptOpenSet;

private:
    explicit PenSetFeature(shell::Workspace& workspace);

    shell::Workspace& workspace_;
};

/// Makes ".pen" files open in pen windows, and adds the New Pen Set and Pen Set commands.
void InstallPenSets(shell::Workspace& workspace);

} // namespace shopfloor::pens
