#include "shopfloor/scan/ui/document_flags.h"

#include <QPainter>

namespace shopfloor::scan {

DocumentFlags::DocumentFlags()
{
    setObjectName("documentFlags");
    setFixedSize(30, 12);
}

void DocumentFlags::Show(const std::optional<DocumentInfo>& document)
{
    first_ = document && document->firstFlag;
    second_ = document && document->secondFlag;
    update();
}

void DocumentFlags::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor plain = palette().color(QPalette::Window);
    painter.fillRect(QRect(2, 1, 10, 10), first_ ? QColor(Qt::red) : plain);
    painter.fillRect(QRect(17, 1, 10, 10), second_ ? QColor(Qt::green) : plain);
}

} // namespace shopfloor::scan
