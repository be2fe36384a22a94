#include "shopfloor/output/ui/layout_command.h"

#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/columns.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/destinations/attached_plotter.h"
#include "shopfloor/output/print_service.h"
#include "shopfloor/output/ui/layout_sheet.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"

#include <QPointer>

#include <optional>
#include <tuple>

namespace shopfloor::output {
namespace {

using jobs::Column;
using records::Image;

/// On the page of the grid's current column, unless a page is asked for.
void EditLayout(jobs::JobWindow& window, shell::Station& station, PrintService& service,
                bool& running, std::optional<int> page = {})
{
    jobs::Job& job = window.GetJob();
    Image* drawing = job.Current();
    if (!drawing || running)
        return;
    const Column column = window.Grid().CurrentColumn();
    if (!page && column == Column::PenSet) {
        window.Commands().Run(cmd::PenSet);
        return;
    }
    if (job.Context().Rules().IsImagePassThrough(*drawing))
        return;
    running = true;
    const QPointer alive(&window);
    AttachedPlotter* plotter = service.Plotter();
    LayoutCall call = {
        .open = [&station](Image& copy) { return station.Input().OpenQuietly(copy); },
        .folderInches = plotter && plotter->Rolls().GetFinisher().inches,
    };
    CFinalSheet sheet(job, *drawing, page.value_or(LayoutPageOfColumn(static_cast<int>(column))),
                      station.Config(), std::move(call), &window);
    sheet.Run();
    if (alive)
        running = false;
}

} // namespace

void AddLayoutCommand(jobs::JobWindow& window, shell::Station& station, PrintService& service)
{
    auto running = std::make_shared<bool>(false);
    const auto canEdit = [&window] {
        const Image* current = window.GetJob().Current();
        return current && window.CanChange() &&
               !window.GetJob().Context().Rules().IsImagePassThrough(*current);
    };
    window.Commands().Add({
        .id = cmd::ItemProperties,
        .text = "La&yout...",
        .icon = "properties",
        .hint = "How the current drawing lies on its paper",
        .run = [&window, &station, &service,
                running] { EditLayout(window, station, service, *running); },
        .enabled = canEdit,
    });
    for (const auto& [id, text, page] :
         {std::tuple{cmd::LayoutPaperSize, "&Paper Size...", CFinalSheet::FinalSizeIndex},
          {cmd::LayoutDrawingSize, "&Drawing Size...", CFinalSheet::OrigSizeIndex}}) {
        window.Commands().Add({
            .id = id,
            .text = text,
            .hint = "The layout of the current drawing, from this page on",
            .run = [&window, &station, &service, running,
                    page = int{page}] { EditLayout(window, station, service, *running, page); },
            .enabled = canEdit,
        });
    }
}

} // namespace shopfloor::output
