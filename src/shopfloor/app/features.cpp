#include "shopfloor/app/features.h"

#include "shopfloor/import/ui/import_feature.h"
#include "shopfloor/input/ui/input_windows.h"
#include "shopfloor/input/ui/processing_commands.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/labels/ui/label_command.h"
#include "shopfloor/logs/ui/accounting_feature.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/pens/ui/pen_window.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/render/ui/viewer_window.h"
#include "shopfloor/scan/ui/scan_feature.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/settings/ui/config_sheet.h"
#include "shopfloor/shell/ui/workspace.h"
#include "shopfloor/webproject/ui/web_project_feature.h"
#include "shopfloor/workorders/ui/work_order_feature.h"

namespace shopfloor {

void InstallFeatures(shell::Workspace& workspace)
{
    InstallInputWindows(workspace);
    jobs::JobFeature::Of(workspace);
    InstallProcessingCommands(workspace);
    importing::ImportFeature::Of(workspace);
    labels::InstallLabels(workspace);
    render::InstallViewer(workspace);
    output::PrintFeature::Of(workspace);
    queues::QueueFeature::Of(workspace);
    scan::ScanFeature::Of(workspace);
    sending::SendFeature::Of(workspace);
    logs::InstallAccounting(workspace);
    InstallConfiguration(workspace);
    pens::InstallPenSets(workspace);
    workorders::ui::WorkOrderFeature::Of(workspace);
    webproject::WebProjectFeature::Of(workspace);
}

} // namespace shopfloor
