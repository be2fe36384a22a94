// Gathers the sheets that the main program has announced into one job for the printer controller.
#pragma once

#include "platform/file.h"
#include "plotengine/print/controller_link.h"
#include "plotengine/print/job_notice.h"
#include "plotengine/print/sheet_order.h"
#include "records/controller_handoff.h"

namespace graphics {
class Sheet;
}

namespace plotengine {

class EngineMessages;
struct EngineOptions;

/// However a job ends, the hand-off block is released; and unless it has been delivered, the
/// queues that wait for its sheets are told that it failed.
class ControllerOutput {
public:
    ControllerOutput(const EngineOptions& options, const EngineMessages& messages);
    ~ControllerOutput();

    /// Opens the job, with its ticket, unless the sheet belongs to the one that is open. Gives the
    /// fill patterns that came with the ticket, or null.
    std::shared_ptr<const records::FillPatternTable> BeginSheet(const SheetOrder& order);
    /// With the job's last sheet, delivers it.
    void WriteSheet(graphics::Sheet& sheet, const SheetOrder& order);

    /// A set will bring no more of the sheets that it was to. Another set's job stays open.
    void GiveUp(std::uint32_t setId);

private:
    struct Job {
        std::optional<records::ControllerHandoffBlock> handoff;
        std::string address;
        /// Holds the job when it is sent only once it is whole.
        std::optional<platform::TemporaryPath> file;
        std::unique_ptr<graphics::Channel> channel;
        std::uint32_t sheets = 0;
        std::uint32_t lastSet = 0;
        std::vector<NoticeHold> notices;
    };

    void Deliver(bool unattended);
    void SendFile(bool unattended) const;
    void Close();

    std::shared_ptr<ControllerLink> link_;
    std::shared_ptr<EngineDisplay> display_;
    const EngineMessages& messages_;
    std::optional<Job> job_;
};

} // namespace plotengine
