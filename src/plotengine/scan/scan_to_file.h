// The scanner object: on a thread of its own it scans sheet after sheet into files.
#pragma once

#include "plotengine/scan/scan_run.h"

#include <thread>

namespace plotengine {

/// Any thread may ask and tell it things; only its owner stops it.
class CScanToFile {
public:
    /// Starts the scan run.
    explicit CScanToFile(ScanOptions options);
    ~CScanToFile();

    /// Returns when the run has ended. A sheet under way keeps its file, but is not handed on.
    void Stop();

    [[nodiscard]] records::STF_UPDATE Files();
    /// Holds from the next file on. An empty folder or pattern leaves the present one.
    void Update(records::STF_UPDATE files);
    /// The first four bytes of the block in which scanned files are offered.
    [[nodiscard]] std::uint32_t AddFilesWord();

    [[nodiscard]] ScanStatus GetStatusTable();
    void DrawPreview(int left, int top, QPainter& painter);

private:
    void RunScans();

    ScanRun run_;
    std::thread thread_;
};

} // namespace plotengine
