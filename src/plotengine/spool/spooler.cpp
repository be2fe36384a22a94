// CPrintingThread: its life, and the spooler's thread.

#include "plotengine/spool/accountant.h"
#include "plotengine/spool/printing_thread.h"
#include "records/scan.h"

#include <unistd.h>

namespace plotengine {
namespace {

using records::Decode;
using records::PRINTING_COMMAND;
using Code = records::PRINTING_COMMANDS;

std::uint64_t AvailableMemory()
{
    return static_cast<std::uint64_t>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

} // namespace

CPrintingThread::CPrintingThread(CErrorRecovery& printer, const EngineMessages& messages,
                                 CSetPrinting& queue, ScanSettingsHandler onScanSettings)
    : printer_(printer),
      messages_(messages),
      queue_(queue),
      onScanSettings_(std::move(onScanSettings)),
      printThread_(&CPrintingThread::StartPrintThread, this),
      spooler_(&CPrintingThread::StartSpooler, this)
{}

CPrintingThread::~CPrintingThread()
{
    EndSpooler();
}

void CPrintingThread::EndSpooler()
{
    if (!spooler_.joinable())
        return;
    {
        const std::scoped_lock lock(signalMutex_);
        running_ = false;
    }
    // The flag, and no command, ends the spooler: a command could be left for the next engine.
    queue_.Queue().Signal();
    spooler_.join();
}

void CPrintingThread::Wake()
{
    const std::scoped_lock lock(signalMutex_);
    woken_ = true;
    signal_.notify_one();
}

bool CPrintingThread::IsRunning()
{
    const std::scoped_lock lock(signalMutex_);
    return running_;
}

bool CPrintingThread::ToController() const
{
    return printer_.OutputFlags() == records::Destination::Controller;
}

void CPrintingThread::StartSpooler()
{
    // The controller keeps its own accounts.
    const Accountant accountant(
        ToController() ? AccountingSwitches() : printer_.Options().accounting, messages_);
    while (IsRunning()) {
        platform::Guarded([&] { TakeCommands(accountant); });
        queue_.Queue().WaitForCommands();
    }

    printer_.Interrupt();
    Wake();
    printThread_.join();
    platform::Guarded([&] {
        TakeCommands(accountant);
        const std::scoped_lock lock(queue_.Queue().Mutex());
        sets_.DestroyAll();
        for (const EndedSet& set : sets_.TakeEnded()) {
            printer_.EndSet(set.id, !set.interrupted);
            accountant.ODBCStop(set.account);
        }
    });
}

void CPrintingThread::TakeCommands(const Accountant& accountant)
{
    Commands commands;
    {
        const std::scoped_lock lock(queue_.Queue().Mutex());
        commands = queue_.Queue().TakeAll();
        for (std::size_t index = 0; index < commands.size(); ++index) {
            try {
                ChangeSets(commands, index);
            } catch (...) {
                platform::LogCurrentFailure();
                sets_.Hold(commands[index].Id);
            }
        }
    }
    Wake();
    // The database may be slow, and nobody need wait for it.
    for (const PRINTING_COMMAND& command : commands)
        platform::Guarded([&] { PassOn(command, accountant); });
}

void CPrintingThread::ChangeSets(const Commands& commands, std::size_t index)
{
    const PRINTING_COMMAND& command = commands[index];
    switch (command.Code) {
    case Code::StartSet: return AddSet(command);
    case Code::AddImage: return AddImageFromCommand(commands, index);
    case Code::EndSet: return sets_.EndSet(command.Id);
    case Code::CancelSet: return sets_.CancelSet(command.Id);
    case Code::DestroySet: return sets_.DestroySet(command.Id);
    default: return;
    }
}

void CPrintingThread::AddSet(const PRINTING_COMMAND& command)
{
    const EngineBuild& build = printer_.Options().build;
    auto settings = Decode<records::PRINTING_SET>(command.Payload);
    if (ToController())
        settings.BandMemory = ControllerBandMemory(AvailableMemory(), build);
    if (build.fixedResolution > 0)
        settings.Options.CalsOutResolution = build.fixedResolution;
    sets_.AddSet(command.Id, std::move(settings));
}

void CPrintingThread::AddImageFromCommand(const Commands& commands, std::size_t index)
{
    records::Image drawing = UnpackQueuedImage(commands[index].Payload);
    for (const PRINTING_COMMAND& next : std::span(commands).subspan(index + 1)) {
        if (next.Code != Code::AttachImage)
            break;
        drawing.AddMember(
            std::make_unique<records::Image>(Decode<records::StoredImage>(next.Payload)));
    }
    sets_.AddImagetoSet(commands[index].Id, std::move(drawing));
}

void CPrintingThread::PassOn(const PRINTING_COMMAND& command, const Accountant& accountant) const
{
    switch (command.Code) {
    case Code::STFUpdate:
        if (onScanSettings_)
            onScanSettings_(Decode<records::STF_UPDATE>(command.Payload));
        return;
    case Code::ODBCScanAdd:
        return accountant.AddODBCScan(Decode<records::ODBC_SCAN>(command.Payload));
    case Code::ODBCCollectPrint:
        return accountant.ODBCCollect(Decode<records::ODBC_COLLECT>(command.Payload));
    case Code::ODBCStopPrint:
        return accountant.ODBCStop(Decode<records::ODBC_STOP>(command.Payload));
    default: return;
    }
}

} // namespace plotengine
