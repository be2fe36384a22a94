// The link to the station's own printer controller.
#pragma once

#include "plotengine/print/controller_link.h"

namespace plotengine {

class LpdControllerLink final : public ControllerLink {
public:
    std::optional<std::string> PrinterAddress() override;
    std::unique_ptr<graphics::Channel> OpenStream(const std::string& address) override;
    void SendFile(const std::string& address, const std::string& queue,
                  const std::string& path) override;

    std::shared_ptr<const records::FillPatternTable>
    Write_WJT_Header(graphics::ByteSink& job, const records::ControllerHandoffBlock& handoff,
                     const std::string& jobName) override;
    void Write_WJT_Data(graphics::ByteSink& job) override;
    void Write_WJT_End(graphics::ByteSink& job) override;
};

} // namespace plotengine
