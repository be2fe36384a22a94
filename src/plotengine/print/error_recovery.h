// A seven-drawer plotter holds the pages that it has accepted, and loses them in a jam. So the
// engine keeps each sheet until the plotter reports it finished, and prints the lost ones again.
#pragma once

#include "plotengine/print/job_notice.h"
#include "plotengine/print/printer.h"

#include <list>

namespace plotengine {

/// The queue hears of a job only when none of its sheets is kept any more. Sheets that are still
/// kept when the object is destroyed fail their jobs.
class SHOPFLOOR_API CErrorRecovery final : public CPrinter {
public:
    using CPrinter::CPrinter;
    ~CErrorRecovery() override;

    /// Lets go of the finished sheets, and reprints the others if the plotter has lost them. True
    /// when it had.
    bool PerformErrorRecovery();
    [[nodiscard]] bool KeepsSheets() const { return !kept_.empty(); }

    void AddImagetoErrorRecovery(const SheetOrder& order, int jobNumber);
    /// Lets go of the kept sheet that has this very drawing: as printed, or `quiet` as given up.
    void RemovePImage(const records::Image& drawing, bool quiet);
    /// As printed. PlotEngine2 exports this form in place of the other and of the next.
    void RemovePImage(const records::Image& drawing);
    /// Gives up the kept sheets of one queue job.
    void RemoveQueueImages(NoticeTarget target);
    bool ClearPrintManager();

private:
    struct KeptSheet {
        SheetOrder order;
        int jobNumber = 0;
        NoticeHold notice;
        /// Until it has been sent again, the plotter's "all done" does not speak of it.
        bool lost = false;
    };

    void BeforeDeviceCall() override { PerformErrorRecovery(); }
    void BeforeHandOver() override;
    void AfterHandOver(const SheetOrder& order, int jobNumber) override;

    void DropFinished(std::uint32_t status);
    void Reprint();

    std::list<KeptSheet> kept_;
    std::optional<PlotterStatusWord> status_;
    KeptSheet* reprinting_ = nullptr;
    /// The plotter takes no page until it has been told that the loss is noticed.
    bool lossUnanswered_ = false;
};

} // namespace plotengine
