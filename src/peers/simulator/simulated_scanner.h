// A scanner whose originals are image files.
#pragma once

#include "platform/device.h"
#include "plotengine/device/scan_ring.h"
#include "records/scan.h"

#include <deque>

namespace peers {

struct ScannerOptions {
    plotengine::ScannerKind kind = plotengine::ScannerKind::Copier;
    /// A copier's; the other kinds have a fixed one.
    std::uint32_t ringSize = 16 << 20;
};

/// What the scanner's panel says until the operator changes it: a Group 4 TIFF of 400 dpi, as long
/// as the original, and no copy.
[[nodiscard]] records::SCAN_DEVICE_STATUS DefaultPanel();

class SimulatedScanner {
public:
    explicit SimulatedScanner(ScannerOptions options);

    /// Lays a TIFF, CALS or vector-code file on the feed table. Throws when it cannot be read.
    void Feed(const std::string& path, const records::SCAN_DEVICE_STATUS& panel);

    void GetBuffer(records::SCAN_BUFFER_REQUEST& request);
    void StartSheet();
    /// Each poll moves the sheet on.
    [[nodiscard]] records::SCAN_DEVICE_STATUS Poll();
    void EndSheet();

private:
    struct Original {
        records::SCAN_DEVICE_STATUS panel;
        platform::Bytes lines; ///< As they go into the ring.
    };

    void Deliver(platform::ByteView lines);

    plotengine::ScannerKind kind_;
    std::uint32_t ringSize_;
    std::optional<platform::DeviceMemory> block_;
    std::deque<Original> originals_;
    bool started_ = false;
    std::size_t delivered_ = 0;
};

} // namespace peers
