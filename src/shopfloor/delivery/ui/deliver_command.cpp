#include "shopfloor/delivery/ui/deliver_command.h"

#include "shopfloor/delivery/delivery.h"
#include "shopfloor/delivery/ui/copy_progress_dialog.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/workorders/ui/work_order_feature.h"

namespace shopfloor::delivery {

bool TakeOrderDefaults(jobs::JobWindow& window)
{
    workorders::JobOrderForm& form = workorders::ui::OrderFormOf(window);
    return form.IsActive() || !platform::Failed(form.FillJobWithDefaults());
}

bool DeliverJob(jobs::JobWindow& window, const std::string& queueFolder,
                const std::function<void()>& delivered)
{
    if (!TakeOrderDefaults(window))
        return false;
    bool whole = false;
    window.WhileBusy([&] {
        CCopyProgressDlg progress;
        whole = DeliverJob(window.GetJob(), queueFolder, &progress, delivered);
    });
    return whole;
}

} // namespace shopfloor::delivery
