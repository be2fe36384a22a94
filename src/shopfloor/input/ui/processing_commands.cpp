#include "shopfloor/input/ui/processing_commands.h"

#include "shopfloor/input/conversion_context.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/input/ui/compression_dialog.h"
#include "shopfloor/input/ui/processing_sheet.h"
#include "shopfloor/jobs/fill_column.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QPointer>

namespace shopfloor {
namespace {

using jobs::Column;
using jobs::JobWindow;
using records::Image;

/// The sheet of the current drawing's format, or the compression of vector code.
void EditProcessing(JobWindow& window, shell::Station& station)
{
    jobs::Job& job = window.GetJob();
    Image* drawing = job.Current();
    if (!drawing)
        return;
    if (window.Grid().CurrentColumn() != Column::Name) {
        window.Commands().Run(cmd::ItemProperties);
        return;
    }
    const QPointer alive(&window);
    if (drawing->FileFormat == records::FileFormat::VectorCode) {
        job.SaveUndoState(drawing);
        CJuvCompressionDialog dialog(station.Config(), station.Input(), *drawing, &window);
        const bool accepted = dialog.Run();
        if (alive && accepted && job.Contains(drawing))
            job.DrawingChanged(*drawing);
        return;
    }

    const std::vector<Image*> drawings = job.AllDrawings();
    SheetDrawings walk = {
        .drawings = drawings,
        .select = [&job](Image& shown) { job.SetCurrent(shown); },
        // A CAD drawing's scale is one of the plot choices that go with its paper.
        .copyScale =
            [&job](Image& source, bool followingOnly) {
                jobs::FillColumn(job, source, Column::Paper,
                                 followingOnly ? jobs::Reach::Following : jobs::Reach::All);
            },
    };
    job.SaveUndoState(nullptr);
    records::TarnixPlotSettings settings = station.Values().Cad.Plot;
    CTarnixPropertySheet sheet(station.Config(), station.Input(), *drawing, settings,
                               std::move(walk), &window);
    const int end = sheet.RunModal();
    if (!alive)
        return;
    for (Image* each : drawings) {
        if (job.Contains(each))
            job.DrawingChanged(*each);
    }
    if (end != SheetAccepted)
        return;
    // The CAD record that the sheet gives back on OK becomes the program's CAD defaults.
    Configuration& configuration = station.Config();
    configuration.Values.Cad.Plot = WithoutConversionState(settings);
    SavePlotResolutions(configuration.Tree, configuration.Values.Input);
    SaveCadPlotDefaults(configuration.Tree, configuration.Values.Cad);
    configuration.Tree.Save();
}

} // namespace

void InstallProcessingCommands(shell::Workspace& workspace)
{
    const auto addCommands = [&workspace](shell::DocumentWindow* document) {
        auto* window = dynamic_cast<JobWindow*>(document);
        if (!window)
            return;
        const auto run = [&workspace, window] { EditProcessing(*window, workspace.GetStation()); };
        const auto enabled = [window] {
            const Image* current = window->GetJob().Current();
            return current && window->CanChange();
        };
        window->Commands().Add({.id = cmd::FormatSettings,
                                .text = "File &Processing...",
                                .hint = "How the current drawing's file is processed",
                                .run = run,
                                .enabled = enabled});
        window->Commands().Add({.id = cmd::Properties,
                                .text = "P&roperties...",
                                .icon = "properties",
                                .hint = "The settings of the current drawing",
                                .run = run,
                                .enabled = enabled});
    };
    QObject::connect(&workspace, &shell::Workspace::DocumentAdded, &workspace, addCommands);
}

} // namespace shopfloor
