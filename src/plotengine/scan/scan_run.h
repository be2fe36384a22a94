// What the sheets of a scan run share, with each other and with the threads that watch them.
#pragma once

#include "platform/named_objects.h"
#include "plotengine/print/engine_messages.h"
#include "plotengine/scan/scan_preview.h"
#include "plotengine/scan/scan_status.h"
#include "plotengine/scan/sheet_completion.h"
#include "records/accounting.h"

#include <condition_variable>
#include <mutex>

namespace plotengine {

/// Where scanned sheets go on to: the print engine. Called on the scanner's thread.
class ScanConsumer {
public:
    virtual ~ScanConsumer() = default;

    virtual void Account(const records::ODBC_SCAN& scan) = 0;
    /// The size is in 1/400 inch.
    virtual void Copy(const std::string& path, const records::SCAN_DEVICE_STATUS& panel, int width,
                      int length) = 0;
    virtual void EndCopySet() = 0;
    virtual void CancelCopySet() = 0;
};

struct ScanOptions {
    SCANNER_CONTEXT context;
    std::shared_ptr<ScanConsumer> consumer;
    /// For scans that are only copied; empty for the station's temporary folder.
    std::string copyFolder = {};
    /// Every pause is multiplied by this; a simulated scanner needs next to none.
    double pace = 1;
};

class ScanRun {
public:
    /// What other threads read or replace.
    struct Shared {
        records::STF_UPDATE files;
        ScanStatus status;
        ScanPreview preview;
    };

    explicit ScanRun(ScanOptions runOptions);

    template <class Action>
    auto WithShared(Action action)
    {
        const std::scoped_lock lock(mutex_);
        return action(shared_);
    }
    void ShowStatus(std::string_view text);
    void TellHost(std::uint32_t message);

    /// Settles the path of the next file, and shows it on the scanner's panel. Numbers
    /// that are taken are passed over.
    std::string MakeNextFileName(ScanFormat format);
    /// Hands a file to the window that has asked for scans, if one has.
    void OfferFile(const std::string& path);
    [[nodiscard]] platform::ByteView AddFilesBlock() const { return addFiles_.Data(); }

    void RequestStop();
    [[nodiscard]] bool StopRequested();
    /// Returns early on a request to stop.
    void Pause(std::chrono::milliseconds time);

    const ScanOptions options;
    const EngineMessages messages;
    const std::vector<PaperSides> customSizes = ReadCustomPaperSizes();
    // The scanner's thread alone uses these.
    int copySet = 0;
    int sheetNumber = 0;
    std::string lastFile;

private:
    platform::SharedMemory addFiles_{AddFilesBlockName, AddFilesBlockSize};
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    Shared shared_;
};

} // namespace plotengine
