#include "shopfloor/shell/ui/info_bar.h"

#include "platform/ui/modal.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace shopfloor::shell {

bool PrintInfoBar(const InfoBar& bar, QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (platform::ui::RunModal(dialog) != QDialog::Accepted)
        return false;
    QPainter painter(&printer);
    bar.DrawToDC(painter, printer.pageLayout().paintRectPixels(printer.resolution()).width());
    return true;
}

} // namespace shopfloor::shell
