#include "shopfloor/delivery/ui/deliver_command.h"

#include "shopfloor/delivery/delivery.h"
#include "shopfloor/delivery/ui/copy_progress_dialog.h"
#include "shopfloor/jobs/ui/job_window.h"

namespace shopfloor::delivery {

bool DeliverJob(jobs::JobWindow& window, const std::string& queueFolder)
{
    bool delivered = false;
    window.WhileBusy([&] {
        CCopyProgressDlg progress;
        delivered = DeliverJob(window.GetJob(), queueFolder, &progress);
    });
    return delivered;
}

} // namespace shopfloor::delivery
