// The order form of one job: the job's header and drawings go to the work-order objects, the
// operator fills the form, and a confirmed form comes back into the header and carries out what
// it was filled for (print, send or only edit). Also the receipts: shown, printed unattended, or
// written into a file for a notice.
//
//     JobOrderForm form(objects, job, {.sendJob = ..., .parentWindow = ...});
//     form.SetMode(SendCode::Queue);
//     if (form.FillOutOrderForm(queueFolder, NoCommand) == S_OK) ...  // sent by `sendJob`
//
// For the GUI thread.
#pragma once

#include "orderforms/interfaces.h"
#include "records/job_header.h"

#include <functional>
#include <string>
#include <string_view>

namespace shopfloor::jobs {
class Job;
class JobContext;
} // namespace shopfloor::jobs

namespace shopfloor::queues {
class QueueContext;
}

namespace shopfloor::workorders {

using platform::HRESULT;

class WorkOrderObjects;
struct FieldDefinitions;

/// Why a form is filled, and so what its confirmation does: the job view's pending send code.
enum class SendCode : int {
    DialogOk = 1,  ///< The send dialog confirmed by its default button: treated as Queue.
    Cancelled = 2, ///< The dialog or the form was cancelled: nothing happens.
    DialogYes = 6, ///< As DialogOk.
    Queue = 20,    ///< Copy into a queue folder of the send queue list.
    Transfer = 21, ///< Hand to the current transfer program.
    FloppyA = 23,  ///< An archive split over floppy disks in drive A:.
    FloppyB = 24,  ///< The same in drive B:.
    Drive = 25,    ///< "\job.zip" on another drive.
    Email = 26,
    PrintToDefault = 27, ///< The system printer, with the form's command.
    PrintByCommand = 28, ///< The print command that the form was offered by.
    PublishProject = 29, ///< To the web project, mode 4.
    PublishFiles = 30,   ///< To the web project, mode 5.
    EditOnly = 31,       ///< No send: a confirmed form only marks the job modified.
};

/// The command argument of a form that runs no command.
inline constexpr int NoCommand = -1;

class JobOrderForm {
public:
    struct Hooks {
        /// Carries out a confirmed form of any mode but EditOnly: the job view's SendJob, which
        /// reads `Mode()` and gets the form's command. Without it, such a form is confirmed and
        /// stored, and nothing is sent.
        std::function<void(int command)> sendJob{};
        /// The window that owns the form, as a window id; 0 for none.
        std::function<std::uint32_t()> parentWindow{};
    };

    JobOrderForm(WorkOrderObjects& objects, jobs::Job& job, Hooks hooks);

    [[nodiscard]] SendCode Mode() const { return mode_; }
    void SetMode(SendCode mode) { mode_ = mode; }
    /// While a form is shown; no second one starts.
    [[nodiscard]] bool IsActive() const { return active_; }

    /// What every print command asks before it prints: when the station wants an order for every
    /// job (JOB/JOBDEFAULTS/PREVENTBLANKJOBINFO), the form is filled for `command` (Mode
    /// PrintByCommand) and true says that the command must not print now.
    bool OfferOrderForm(int command);

    /// Shows the form with `destination` as its job destination. S_OK when it was confirmed: the
    /// header holds the order and the mode has been carried out with `command`. S_FALSE when the
    /// operator cancelled (Mode becomes Cancelled), a failure otherwise; either way the header is
    /// as it was.
    HRESULT FillOutOrderForm(std::string_view destination, int command);
    /// Fills the form without sending or printing anything (Mode EditOnly).
    HRESULT EditOrderForm();

    /// Shows the job's receipt.
    HRESULT ViewOrderReceipt();
    /// Prints the job's receipt on the default printer without asking, as when a queue receives
    /// the job. Returns once it is queued.
    HRESULT AutoPrintOrderReceipt();
    /// Writes the job's receipt into `path`, for a notice.
    HRESULT WriteOrderReceiptToFile(const std::string& path);
    /// Gives a job whose order nobody has filled in the work order's defaults, as the form would
    /// show them: a field without a default keeps what the job holds. S_FALSE, and the order
    /// stays as it is, when it has been filled in or the station has no work-order objects.
    HRESULT FillJobWithDefaults();

private:
    /// The common steps before a form or a receipt: the header into the job-information object,
    /// the drawings into `drawings`, the destination, the folders and the parent window.
    HRESULT Prepare(std::string_view destination, platform::Variant& jobInfo,
                    platform::Variant& drawings);
    /// The work order's drawing-information flags from the shop's folders, over the parent
    /// window; a failure is traced under `call`.
    HRESULT SetFlags(std::string_view call, orderforms::IKzwVuWorkOrder& workOrder);

    WorkOrderObjects& objects_;
    jobs::Job& job_;
    Hooks hooks_;
    SendCode mode_ = SendCode::PrintByCommand;
    bool active_ = false;
};

/// Lets the queues of `queues` print the receipts of arriving jobs and write them for notices.
void ConnectQueueReceipts(WorkOrderObjects& objects, queues::QueueContext& queues);
/// Lets the printed listings of the queues caption the order's fields as the shop's form does.
void ConnectQueueListing(const FieldDefinitions& definitions, queues::QueueContext& queues);

/// The receipt of a stored job, as a queue makes it without a window: printed on the default
/// printer as the job arrives.
HRESULT AutoPrintOrderReceiptOfJobFile(WorkOrderObjects& objects, jobs::JobContext& context,
                                       const std::string& jobPath);
/// The same, written into the file `receipt` for a notice.
HRESULT WriteOrderReceiptOfJobFile(WorkOrderObjects& objects, jobs::JobContext& context,
                                   const std::string& jobPath, const std::string& receipt);

} // namespace shopfloor::workorders
