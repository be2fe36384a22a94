// What the engine needs to reach a printer controller: its address, the LPD transport and the
// job ticket. ControllerOutput decides when each is called, always on the print thread.
#pragma once

#include "graphics/output/channel/channel.h"

#include <optional>

namespace records {
struct ControllerHandoffBlock;
struct FillPatternTable;
} // namespace records

namespace plotengine {

/// Every failure throws a platform::Error worded for the operator.
class ControllerLink {
public:
    virtual ~ControllerLink() = default;

    /// None when the station has none.
    [[nodiscard]] virtual std::optional<std::string> PrinterAddress() = 0;

    /// A job of unknown size. It is delivered when `Finish` returns, and aborted when the channel
    /// is destroyed before.
    [[nodiscard]] virtual std::unique_ptr<graphics::Channel>
    OpenStream(const std::string& address) = 0;
    /// Sends a whole file, with its real size, to an LPD queue.
    virtual void SendFile(const std::string& address, const std::string& queue,
                          const std::string& path) = 0;

    /// Gives the fill patterns that the engine is to use from now on, or null to keep its own.
    virtual std::shared_ptr<const records::FillPatternTable>
    Write_WJT_Header(graphics::ByteSink& job, const records::ControllerHandoffBlock& handoff,
                     const std::string& jobName) = 0;
    virtual void Write_WJT_Data(graphics::ByteSink& job) = 0;
    virtual void Write_WJT_End(graphics::ByteSink& job) = 0;
};

/// The printer's address, once it has answered in the way that "Ping_Method" asks for.
[[nodiscard]] std::string ReachablePrinterAddress(ControllerLink& link);

} // namespace plotengine
