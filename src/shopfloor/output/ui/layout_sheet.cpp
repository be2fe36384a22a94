#include "shopfloor/output/ui/layout_sheet.h"

#include "platform/ui/label.h"
#include "shopfloor/jobs/columns.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/settings/configuration.h"
#include "uistrings/drawing_settings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>

namespace shopfloor::output {

namespace ui = platform::ui;
using records::Image;

CFinalSheet::CFinalSheet(jobs::Job& job, Image& drawing, int firstPage,
                         const Configuration& configuration, LayoutCall call, QWidget* owner)
    : Sheet(msg::LayoutSheetTitle().text, owner),
      job_(job),
      drawing_(&drawing),
      copy_(drawing.CopyAlone()),
      finalSize_(copy_, configuration.Papers, configuration.Values.Job.AutoPaperSize,
                 std::move(call.open)),
      origSize_(copy_, configuration.Papers),
      center_(copy_),
      border_(copy_),
      margin_(copy_),
      scale_(copy_),
      orientation_(copy_),
      units_(configuration.Values.Drawing.Units)
{
    setObjectName("layoutSheet");
    std::vector<jobs::DrawingPage*> pages = {&finalSize_, &origSize_, &center_,     &border_,
                                             &margin_,    &scale_,    &orientation_};
    for (jobs::DrawingPage* page : pages) {
        AddPage(*page);
        connect(page, &ui::Form::Changed, this, [this, page] { RefreshPages(page); });
    }
    if (configuration.Values.Job.FoldEnabled) {
        const bool metric = configuration.Values.Drawing.Units == records::Units::Millimetres;
        folder_ = std::make_unique<CFolderPage>(copy_, metric, call.folderInches);
        AddPage(*folder_);
    }
    TakeUnits();

    previous_ = AddButton("previousDrawing", "Pre&vious", [this] { Navigate(false); });
    next_ = AddButton("nextDrawing", "Ne&xt", [this] { Navigate(true); });
    previous_->setToolTip("Apply, and show the previous drawing of the job");
    next_->setToolTip("Apply, and show the next drawing of the job");
    const bool alone = Level().size() < 2;
    previous_->setEnabled(!alone);
    next_->setEnabled(!alone);
    auto* forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(forward, &QShortcut::activated, this, [this] { Navigate(true); });
    auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(back, &QShortcut::activated, this, [this] { Navigate(false); });

    OnApply([this] { ApplyCopy(); });
    ShowPage(std::clamp(firstPage, 0, PageCount() - 1));
}

CFinalSheet::~CFinalSheet()
{
    // The member pages go before the sheet: take them out while both exist.
    for (int index = PageCount() - 1; index >= 0; --index)
        RemovePage(*Page(index));
}

std::vector<Image*> CFinalSheet::Level() const
{
    std::vector<Image*> level;
    if (const Image* parent = drawing_->Parent()) {
        for (const auto& member : parent->Members())
            level.push_back(member.get());
    } else {
        for (Image* each : job_.AllDrawings()) {
            if (!each->Parent())
                level.push_back(each);
        }
    }
    return level;
}

void CFinalSheet::TakeUnits()
{
    // A drawing that has no units of its own is shown in the station's.
    if (copy_.Units == records::Units::Unset) {
        copy_.Units = units_;
        for (int index = 0; index < PageCount(); ++index) {
            if (auto* page = dynamic_cast<jobs::DrawingPage*>(Page(index)))
                page->Refresh();
        }
    }
}

void CFinalSheet::RefreshPages(const QObject* changed)
{
    for (int index = 0; index < PageCount(); ++index) {
        auto* page = dynamic_cast<jobs::DrawingPage*>(Page(index));
        if (page && page != changed)
            page->Refresh();
    }
}

void CFinalSheet::ApplyCopy()
{
    if (!job_.Contains(drawing_))
        return;
    if (folder_)
        folder_->TakeValues();
    if (copy_.WindowFlag || copy_.WhiteOutFlag) {
        copy_.WindowRight = copy_.WindowLeft + copy_.Width;
        copy_.WindowBottom = copy_.WindowTop + copy_.Height;
    }
    job_.Apply(*drawing_, jobs::SetProperties(copy_.Stored()));
}

bool CFinalSheet::Navigate(bool forward)
{
    const std::vector<Image*> level = Level();
    const auto rules = job_.Context().Rules();
    auto at = std::ranges::find(level, drawing_);
    Image* target = nullptr;
    while (at != level.end()) {
        if (forward) {
            if (++at == level.end())
                break;
        } else {
            if (at == level.begin())
                break;
            --at;
        }
        if (!rules.IsImagePassThrough(**at)) {
            target = *at;
            break;
        }
    }
    if (!target) {
        QApplication::beep();
        return false;
    }
    if (!Apply())
        return true;
    job_.SetCurrent(*target);
    drawing_ = target;
    copy_ = target->CopyAlone();
    TakeUnits();
    for (int index = 0; index < PageCount(); ++index) {
        if (auto* page = dynamic_cast<jobs::DrawingPage*>(Page(index)))
            page->Refresh();
    }
    scale_.Open();
    if (folder_)
        folder_->Refresh();
    setWindowTitle(ui::ToQt(target->FileName));
    return true;
}

int LayoutPageOfColumn(int column)
{
    using jobs::Column;
    switch (static_cast<Column>(column)) {
    case Column::DrawingSize: return CFinalSheet::OrigSizeIndex;
    case Column::Scale: return CFinalSheet::ScaleIndex;
    case Column::Fold: return CFinalSheet::FolderIndex;
    case Column::Alignment: return CFinalSheet::CenterIndex;
    case Column::Rotation: return CFinalSheet::OrientationIndex;
    case Column::Border: return CFinalSheet::BorderIndex;
    default: return CFinalSheet::FinalSizeIndex;
    }
}

} // namespace shopfloor::output
