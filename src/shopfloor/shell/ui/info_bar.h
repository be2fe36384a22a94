// The bar beside the document windows, which tells about whatever the operator points at.
#pragma once

#include <QWidget>

#include <string>

class QPainter;
class QPrinter;

namespace records {
class Image;
}

namespace shopfloor::shell {

class InfoBar : public QWidget {
public:
    using QWidget::QWidget;

    virtual void Clear() = 0;
    /// Must keep no pointer to the drawing.
    virtual void ShowImageInfo(const records::Image& drawing) = 0;
    /// A job that waits in a queue, by its file.
    virtual void ShowQueueJobInfo(const std::string& jobPath) = 0;
    /// Draws what the bar shows onto a page `printableWidth` device pixels wide, as the bar would
    /// be 320 pixels wide, and with no line broken.
    virtual void DrawToDC(QPainter& painter, int printableWidth) const = 0;
};

/// Offers the print dialog, and prints what the bar shows if the operator agrees. False if not.
bool PrintInfoBar(const InfoBar& bar, QPrinter& printer, QWidget* parent);

} // namespace shopfloor::shell
