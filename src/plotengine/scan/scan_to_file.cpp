#include "plotengine/scan/scan_to_file.h"

#include "platform/error.h"
#include "platform/files.h"
#include "plotengine/device/plotter_device.h"
#include "plotengine/scan/sheet_scan.h"
#include "uistrings/scanner.h"

namespace plotengine {

using Shared = ScanRun::Shared;

CScanToFile::CScanToFile(ScanOptions options)
    : run_(std::move(options)), thread_(&CScanToFile::RunScans, this)
{}

CScanToFile::~CScanToFile()
{
    Stop();
}

void CScanToFile::Stop()
{
    run_.RequestStop();
    if (thread_.joinable())
        thread_.join();
}

void CScanToFile::RunScans()
{
    const SCANNER_CONTEXT& context = run_.options.context;
    run_.WithShared([](Shared& shared) {
        for (const ScanText text : {ScanText::Width, ScanText::Length, ScanText::AutomaticLength})
            shared.status[text] = msg::ScanValueUnknown.wording;
    });
    if (!context.device)
        return run_.ShowStatus(msg::ScanRunStopped.wording);

    platform::Guarded([&] { platform::CreateFolders(context.folder); });
    platform::Guarded([&] {
        if (context.settings.livePreview)
            run_.TellHost(PreviewGrewMessage);
        while (!run_.StopRequested()) {
            SheetScan(run_).ScanSheet();
            run_.ShowStatus(msg::ScanNextSheet.wording);
        }
    });
    platform::Guarded([&] { run_.options.consumer->EndCopySet(); });
    run_.ShowStatus(msg::ScanIdle.wording);
    run_.WithShared([](Shared& shared) { shared.preview.Clear(); });
    context.device->Control(DeviceCall::EndScanRun, {});
}

records::STF_UPDATE CScanToFile::Files()
{
    return run_.WithShared([](Shared& shared) { return shared.files; });
}

void CScanToFile::Update(records::STF_UPDATE files)
{
    run_.WithShared([&](Shared& shared) {
        if (files.Folder.empty())
            files.Folder = shared.files.Folder;
        if (files.Pattern.empty())
            files.Pattern = shared.files.Pattern;
        shared.files = std::move(files);
    });
}

std::uint32_t CScanToFile::AddFilesWord()
{
    return run_.WithShared(
        [&](Shared&) { return platform::ByteReader(run_.AddFilesBlock()).U32(); });
}

ScanStatus CScanToFile::GetStatusTable()
{
    return run_.WithShared([](Shared& shared) {
        ScanStatus status = shared.status;
        status.previewLine = shared.preview.Position();
        return status;
    });
}

void CScanToFile::DrawPreview(int left, int top, QPainter& painter)
{
    const SCAN_SETTINGS& settings = run_.options.context.settings;
    if (settings.livePreview && settings.greyPreview)
        run_.WithShared([&](Shared& shared) { shared.preview.DrawPreview(painter, left, top); });
}

} // namespace plotengine
