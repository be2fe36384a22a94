// The bar beside the document windows, which tells about whatever the operator points at.
#pragma once

#include <QWidget>

#include <string>

class QPainter;
class QRect;
class QPrinter;

namespace records {
class Image;
}

namespace shopfloor::shell {

/// A pen set whose fill patterns the bar offers while its window is active.
class PenPalette {
public:
    virtual ~PenPalette() = default;

    virtual std::string PaletteTitle() const = 0;
    /// The patterns that the set can choose from, numbered from 0.
    virtual int PaletteSize() const = 0;
    virtual void DrawPattern(QPainter& painter, const QRect& area, int pattern) const = 0;
    /// Gives the current pen the pattern; false when there is no current pen.
    virtual bool ChoosePattern(int pattern) = 0;
};

class InfoBar : public QWidget {
public:
    using QWidget::QWidget;

    virtual void Clear() = 0;
    /// Must keep no pointer to the drawing.
    virtual void ShowImageInfo(const records::Image& drawing) = 0;
    /// A job that waits in a queue, by its file.
    virtual void ShowQueueJobInfo(const std::string& jobPath) = 0;
    /// Offers the patterns of a pen set until the bar shows something else or `holder` goes.
    virtual void ShowPenSet(PenPalette& palette, QObject& holder) = 0;
    /// Marks the pattern of the pen set's current pen; a number outside the palette changes
    /// nothing.
    virtual void HighlightPen(int pattern) = 0;
    /// Draws what the bar shows onto a page `printableWidth` device pixels wide, as the bar would
    /// be 320 pixels wide, and with no line broken.
    virtual void DrawToDC(QPainter& painter, int printableWidth) const = 0;
};

/// Offers the print dialog, and prints what the bar shows if the operator agrees. False if not.
bool PrintInfoBar(const InfoBar& bar, QPrinter& printer, QWidget* parent);
/// Shows the pages that printing the bar would give.
void PreviewInfoBar(const InfoBar& bar, QPrinter& printer, QWidget* parent);

} // namespace shopfloor::shell
