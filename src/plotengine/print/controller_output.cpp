#include "plotengine/print/controller_output.h"

#include "controllerlink/settings.h"
#include "graphics/output/sheet.h"
#include "platform/named_objects.h"
#include "plotengine/print/engine_messages.h"
#include "plotengine/print/engine_options.h"

namespace plotengine {
namespace {

using records::ControllerHandoffBlock;

constexpr const char* FileQueue = "Z1OVI1";

std::optional<ControllerHandoffBlock> ReadHandoff()
{
    const auto block = platform::SharedMemory::OpenExisting(ControllerHandoffBlock::BlockName);
    if (!block || block->Data().size() < records::ControllerPrintHeader::StoredSize)
        return std::nullopt;
    return ControllerHandoffBlock::Decode(block->Data());
}

/// Lets the main program hand over its next job.
void ReleaseHandoff()
{
    if (const auto block = platform::SharedMemory::OpenExisting(ControllerHandoffBlock::BlockName))
        ControllerHandoffBlock::SetPending(block->Data(), false);
}

} // namespace

ControllerOutput::ControllerOutput(const EngineOptions& options, const EngineMessages& messages)
    : link_(options.controller), display_(options.display), messages_(messages)
{
    // The engine that was handed this job is gone, and the main program would wait for ever.
    if (options.OutputFlags() == records::Destination::Controller)
        ReleaseHandoff();
}

ControllerOutput::~ControllerOutput()
{
    if (job_)
        platform::Guarded([&] { Close(); });
}

std::shared_ptr<const records::FillPatternTable>
ControllerOutput::BeginSheet(const SheetOrder& order)
{
    std::optional<ControllerHandoffBlock> handoff = ReadHandoff();
    // A job whose sender went away must not be completed with the sheets of the next one.
    const bool sameJob = job_ && (!handoff || (handoff->Header == job_->handoff->Header &&
                                               handoff->Files == job_->handoff->Files));
    if (!sameJob) {
        job_ = Job{};
        job_->handoff = std::move(handoff);
    }
    job_->lastSet = order.setId;
    job_->notices.emplace_back(order.notice);
    if (sameJob)
        return nullptr;

    if (!link_)
        throw SheetStopped(PrintResult::NoOutput, "There is no link to a printer controller.");
    job_->address = ReachablePrinterAddress(*link_);
    if (ReadControllerPrinterSettings(controllerlink::SwitchSetting::Streaming)) {
        job_->channel = link_->OpenStream(job_->address);
    } else {
        job_->file = platform::TemporaryPath::NewFile(".txt");
        job_->channel = graphics::OpenFileChannel(job_->file->Path());
    }
    if (!job_->handoff)
        return nullptr;
    if (display_)
        display_->ShowSending(order.set.JobPath);
    return link_->Write_WJT_Header(*job_->channel, *job_->handoff, order.set.JobPath);
}

void ControllerOutput::WriteSheet(graphics::Sheet& sheet, const SheetOrder& order)
{
    using graphics::Compression;
    link_->Write_WJT_Data(*job_->channel);
    sheet.WriteRaster(*job_->channel,
                      {.compression = job_->file ? Compression::Group4 : Compression::Cals,
                       .layout = graphics::RasterLayout::Engine});
    if (!job_->handoff || ++job_->sheets >= job_->handoff->Files.size())
        Deliver(order.set.Unattended);
}

void ControllerOutput::GiveUp(std::uint32_t setId)
{
    if (!job_ || job_->lastSet == setId)
        Close();
}

void ControllerOutput::Deliver(bool unattended)
{
    link_->Write_WJT_End(*job_->channel);
    job_->channel->Finish();
    if (job_->file)
        SendFile(unattended);
    std::vector<NoticeHold> notices = std::move(job_->notices);
    Close();
    for (NoticeHold& notice : notices)
        notice.Printed();
}

void ControllerOutput::SendFile(bool unattended) const
{
    using platform::Icon;
    for (;;) {
        try {
            return link_->SendFile(job_->address, FileQueue, job_->file->Path());
        } catch (const platform::Error& failure) {
            messages_.AskSuppressible(
                {.message = failure.GetMessage(), .icon = Icon::Error, .caption = "LPR Error!"},
                unattended);
        }
        if (messages_.AskSuppressible({"Retry", platform::Buttons::YesNo, Icon::Question, "LPR"},
                                      unattended) != platform::Answer::Yes)
            throw SheetStopped(PrintResult::Failed);
    }
}

void ControllerOutput::Close()
{
    // First, so that a queue which is told now can hand over its next job at once.
    ReleaseHandoff();
    job_.reset();
    if (display_)
        display_->HideSending();
}

} // namespace plotengine
