#include "shopfloor/shell/ui/page_painter.h"

#include "platform/error.h"

#include <QApplication>
#include <QPagedPaintDevice>

namespace shopfloor::shell {

PagePainter::PagePainter(QPagedPaintDevice& pages, FailureText failure)
    : pages_(pages), failure_(std::move(failure))
{
    if (!painter_.begin(&pages_))
        throw platform::Error(failure_("The printer cannot be used."));
}

void PagePainter::UseLinesPerInch(int linesPerInch)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, pages_.logicalDpiY() / linesPerInch));
    painter_.setFont(font);
}

void PagePainter::BeginPage()
{
    if (started_ && !pages_.newPage())
        throw platform::Error(failure_("A page could not be started."));
    started_ = true;
}

void PagePainter::Finish()
{
    if (!painter_.end())
        throw platform::Error(failure_("The pages were not printed."));
}

} // namespace shopfloor::shell
