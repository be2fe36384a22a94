#include "shopfloor/shell/ui/info_bar.h"

#include "platform/ui/modal.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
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

void PreviewInfoBar(const InfoBar& bar, QPrinter& printer, QWidget* parent)
{
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&bar](QPrinter* to) {
        QPainter painter(to);
        bar.DrawToDC(painter, to->pageLayout().paintRectPixels(to->resolution()).width());
    });
    platform::ui::RunModal(dialog);
}

} // namespace shopfloor::shell
