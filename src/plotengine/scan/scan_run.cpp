#include "plotengine/scan/scan_run.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "plotengine/device/plotter_device.h"

namespace plotengine {

ScanRun::ScanRun(ScanOptions runOptions) : options(std::move(runOptions))
{
    const SCAN_SETTINGS& settings = options.context.settings;
    shared_.files.Folder = options.context.folder;
    shared_.files.Pattern = "FILE####";
    shared_.status.ShowOutput(settings.format, settings.resolution);
    MakeNextFileName(settings.format);
}

void ScanRun::ShowStatus(std::string_view text)
{
    const std::scoped_lock lock(mutex_);
    shared_.status[ScanText::Status] = text;
}

void ScanRun::TellHost(std::uint32_t message)
{
    const int line = WithShared([](Shared& shared) { return shared.preview.Position(); });
    if (options.context.hostWindow != 0)
        platform::PostMessage(options.context.hostWindow, {message, 0, line});
}

std::string ScanRun::MakeNextFileName(ScanFormat format)
{
    records::SCAN_DISPLAY_TEXT display;
    const std::string path = display.Line1 = WithShared([&](Shared& shared) {
        records::STF_UPDATE& files = shared.files;
        const auto pathOf = [&](int number) {
            return platform::JoinPath(files.Folder, ScanFileName(files.Pattern, number, format));
        };
        const bool numbered = pathOf(0) != pathOf(1);
        while (numbered && platform::FileExists(pathOf(files.NextNumber)))
            ++files.NextNumber;
        return shared.status[ScanText::FileName] = files.NextFileName = pathOf(files.NextNumber);
    });
    if (options.context.device)
        options.context.device->Exchange(DeviceCall::ShowNextFileName, display);
    return path;
}

void ScanRun::OfferFile(const std::string& path)
{
    const platform::WindowId window = WithShared([&](Shared& shared) {
        if (shared.files.Window != 0)
            platform::EncodePathField(path, addFiles_.Data().first(AddFilesBlockSize));
        return shared.files.Window;
    });
    if (window != 0)
        platform::PostMessage(window, {.message = ScannedFileMessage, .wParam = 1, .text = path});
}

void ScanRun::RequestStop()
{
    const std::scoped_lock lock(mutex_);
    stop_ = true;
    stopping_.notify_all();
}

bool ScanRun::StopRequested()
{
    const std::scoped_lock lock(mutex_);
    return stop_;
}

void ScanRun::Pause(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, time * options.pace, [&] { return stop_; });
}

} // namespace plotengine
