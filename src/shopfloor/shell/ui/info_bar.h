// The bar beside the document windows, which tells about whatever the operator points at.
#pragma once

#include <QWidget>

#include <string>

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
};

} // namespace shopfloor::shell
