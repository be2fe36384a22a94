// The information bar of the main frame: a strip with a button that collapses it and the pens that
// a drawing uses, and beside that lines of text.
#pragma once

#include "shopfloor/jobs/info_text.h"
#include "shopfloor/shell/ui/info_bar.h"

#include <QPointer>

class QListWidget;
class QScrollArea;
class QToolButton;

namespace shopfloor::jobs {

class InfoPage;
class PalettePage;
class JobContext;

class CJobInfoBar final : public shell::InfoBar {
public:
    explicit CJobInfoBar(JobContext& context);

    void Clear() override;
    void ShowImageInfo(const records::Image& drawing) override;
    void ShowQueueJobInfo(const std::string& jobPath) override;
    void ShowPenSet(shell::PenPalette& palette, QObject& holder) override;
    void HighlightPen(int pattern) override;
    void DrawToDC(QPainter& painter, int printableWidth) const override;

    void Show(InfoText text);
    const InfoText& Text() const;
    /// Null unless the bar offers the patterns of a pen set.
    const shell::PenPalette* Palette() const;
    /// The pattern marked in the palette, or -1.
    int HighlightedPattern() const;

    QSize sizeHint() const override;

    /// A pen of the strip was clicked.
    std::function<void(const std::string& penSet, int pen)> PenClicked;

private:
    void ToggleCollapsed();
    void ShowCollapsed(bool collapsed);

    JobContext& context_;
    QToolButton* collapse_;
    QListWidget* pens_;
    QScrollArea* scroller_;
    InfoPage* page_;
    PalettePage* palette_;
    int storedWidth_;
};

} // namespace shopfloor::jobs
