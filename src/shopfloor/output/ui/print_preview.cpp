#include "shopfloor/output/ui/print_preview.h"

#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/system_print.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;

constexpr int PreviewResolution = 150;

class JobPrintPreview : public QDialog {
public:
    JobPrintPreview(QPrinter& pages, QWidget* owner)
        : QDialog(owner), view_(new QPrintPreviewWidget(&pages))
    {
        setWindowTitle("Print Preview");
        view_->setObjectName("pages");
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        buttons->addButton("&Print...", QDialogButtonBox::AcceptRole)->setObjectName("print");
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(MakeToolBar());
        layout->addWidget(view_, 1);
        layout->addWidget(buttons);
        resize(QSize(40, 44) * fontMetrics().height());
    }

    QPrintPreviewWidget& View() { return *view_; }

private:
    QToolBar* MakeToolBar()
    {
        auto* bar = new QToolBar;
        const auto add = [&](const char* icon, const char* text, auto act) {
            bar->addAction(ui::LoadIcon(icon), text, this, act)->setObjectName(icon);
        };
        add("previous", "Previous Page",
            [this] { view_->setCurrentPage(view_->currentPage() - 1); });
        add("next", "Next Page", [this] { view_->setCurrentPage(view_->currentPage() + 1); });
        add("zoom-in", "Zoom In", [this] { view_->zoomIn(); });
        add("zoom-out", "Zoom Out", [this] { view_->zoomOut(); });
        add("zoom-fit", "Whole Page", [this] { view_->fitInView(); });

        auto* place = new QLabel;
        bar->addSeparator();
        bar->addWidget(place);
        connect(view_, &QPrintPreviewWidget::previewChanged, place, [this, place] {
            place->setText(
                QString("Page %1 of %2").arg(view_->currentPage()).arg(view_->pageCount()));
        });
        return bar;
    }

    QPrintPreviewWidget* view_;
};

} // namespace

bool ShowPrintPreview(jobs::JobWindow& window, const QPrinter& printer)
{
    QPrinter pages;
    pages.setOutputFormat(QPrinter::PdfFormat);
    pages.setResolution(PreviewResolution);
    pages.setPageLayout(printer.pageLayout());

    JobPrintPreview preview(pages, &window);
    bool painted = false;
    QObject::connect(&preview.View(), &QPrintPreviewWidget::paintRequested, &preview, [&] {
        painted = ui::ReportingFailure([&] {
            RunContext run(window.GetStation(), window.GetJob(), {});
            PaintPages(run, pages);
        });
    });
    preview.View().updatePreview();
    return painted && ui::RunModal(preview) == QDialog::Accepted;
}

} // namespace shopfloor::output
