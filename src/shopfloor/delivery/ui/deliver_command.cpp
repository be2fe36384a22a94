#include "shopfloor/delivery/ui/deliver_command.h"

#include "shopfloor/delivery/delivery.h"
#include "shopfloor/delivery/ui/copy_progress_dialog.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/workorders/ui/work_order_feature.h"

namespace shopfloor::delivery {

bool DeliverJob(jobs::JobWindow& window, const std::string& queueFolder)
{
    // A job that leaves without its order form takes the work order's defaults on the way.
    workorders::JobOrderForm& form = workorders::ui::OrderFormOf(window);
    if (!form.IsActive() && platform::Failed(form.FillJobWithDefaults()))
        return false;
    bool delivered = false;
    window.WhileBusy([&] {
        CCopyProgressDlg progress;
        delivered = DeliverJob(window.GetJob(), queueFolder, &progress);
    });
    return delivered;
}

} // namespace shopfloor::delivery
