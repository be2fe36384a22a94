#include "shopfloor/scan/scan_session.h"

#include "platform/error.h"
#include "uistrings/scanner.h"

namespace shopfloor::scan {

void ScanProgress::Show(ScanField field, std::string text)
{
    const std::scoped_lock lock(mutex_);
    updates_.texts.at(static_cast<std::size_t>(field)) = std::move(text);
}

void ScanProgress::ShowRatio(int percent)
{
    const std::scoped_lock lock(mutex_);
    updates_.ratio = percent;
}

void ScanProgress::ShowRows(const records::BitmapHead& rows)
{
    const std::scoped_lock lock(mutex_);
    updates_.rows.push_back({rows.width, rows.rowBytes, platform::ToBytes(rows.Bytes())});
}

void ScanProgress::SheetScanned(const ScannedFile& file)
{
    const std::scoped_lock lock(mutex_);
    updates_.scanned.push_back(file);
}

void ScanProgress::Beep(bool high)
{
    const std::scoped_lock lock(mutex_);
    ++(high ? updates_.highBeeps : updates_.lowBeeps);
}

void ScanProgress::SessionEnded()
{
    const std::scoped_lock lock(mutex_);
    updates_.ended = true;
}

ScanUpdates ScanProgress::Take()
{
    const std::scoped_lock lock(mutex_);
    return std::exchange(updates_, {});
}

ScanSession::ScanSession(SessionSetup setup, ScanSink& sink)
    : scanner_(setup.device, setup.kind, setup.units, std::move(setup.choices),
               std::move(setup.papers), sink, stop_),
      device_(std::move(setup.device)),
      sink_(sink),
      counter_(setup.counter),
      thread_([this] { Run(); })
{}

ScanSession::~ScanSession()
{
    RequestStop();
    Wait();
}

void ScanSession::Wait()
{
    if (thread_.joinable())
        thread_.join();
}

void ScanSession::Run()
{
    platform::Guarded([&] {
        for (;;) {
            const SheetResult result = scanner_.ScanSheet(counter_);
            if (result != SheetResult::NextSheet)
                break;
            sink_.Show(ScanField::Status, std::string(msg::ScanNextSheet.wording));
        }
        if (device_)
            device_->Control(plotengine::DeviceCall::EndScanRun, {});
    });
    stop_ = true;
    sink_.SessionEnded();
}

} // namespace shopfloor::scan
