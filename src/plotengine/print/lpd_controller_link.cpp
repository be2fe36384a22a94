#include "plotengine/print/lpd_controller_link.h"

#include "controllerlink/job_ticket.h"
#include "controllerlink/lpd_connection.h"
#include "controllerlink/settings.h"

namespace plotengine {

using namespace controllerlink;

std::optional<std::string> LpdControllerLink::PrinterAddress()
{
    return ReadControllerPrinterSettings(TextSetting::Address);
}

std::unique_ptr<graphics::Channel> LpdControllerLink::OpenStream(const std::string& address)
{
    return std::make_unique<LpdConnection>(LpdJob{.address = address, .port = ReadLpdPort()});
}

void LpdControllerLink::SendFile(const std::string& address, const std::string& queue,
                                 const std::string& path)
{
    SendFileByLpd({.address = address, .port = ReadLpdPort(), .queue = queue}, path);
}

std::shared_ptr<const records::FillPatternTable>
LpdControllerLink::Write_WJT_Header(graphics::ByteSink& job,
                                    const records::ControllerHandoffBlock& handoff,
                                    const std::string& jobName)
{
    const TicketSettings settings = TicketSettings::OfStation();
    job.WriteText(ComposeTicket(handoff, jobName, settings));
    return settings.copyPatterns
               ? std::make_shared<records::FillPatternTable>(handoff.Header.Patterns)
               : nullptr;
}

void LpdControllerLink::Write_WJT_Data(graphics::ByteSink& job)
{
    job.WriteText(JobDataMarker);
}

void LpdControllerLink::Write_WJT_End(graphics::ByteSink& job)
{
    job.WriteText(JobEndMarker);
}

} // namespace plotengine
