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
    /// Measures in millimetres; told in the plotter's roll answer.
    bool metric = false;
    /// A metric scanner whose roll between A1 and A0 is 707 mm wide.
    bool wideMetricRoll = false;
};

/// What the scanner's panel says until the operator changes it: a Group 4 TIFF of 400 dpi, as long
/// as the original, and no copy.
[[nodiscard]] records::SCAN_DEVICE_STATUS DefaultPanel();

class SimulatedScanner {
public:
    explicit SimulatedScanner(ScannerOptions options);

    /// Lays a TIFF, CALS or vector-code file on the feed table. Throws when it cannot be read.
    void Feed(const std::string& path, const records::SCAN_DEVICE_STATUS& panel);

    // The print engine's road: it asks for the scan memory, then starts the sheet.

    void GetBuffer(records::SCAN_BUFFER_REQUEST& request);
    void StartSheet();
    /// Each poll moves the sheet on.
    [[nodiscard]] records::SCAN_DEVICE_STATUS Poll();
    void EndSheet();

    // The main program's road: it waits until a sheet lies on the feed table, and is then given
    // the memory of a ring of the fixed size whatever the kind. The whole status record moves
    // nothing; each short one moves the sheet on.

    void WaitForSheet(records::SCAN_BUFFER_REQUEST& request);
    [[nodiscard]] records::SCANNER_STATUS PollScanner(bool moveOn);

    /// Bytes 51, 52, 54 and 55 of the plotter's roll answer tell the scanner's units.
    void TellUnits(platform::ByteSpan rollAnswer) const;

private:
    struct Original {
        records::SCAN_DEVICE_STATUS panel;
        platform::Bytes lines; ///< As they go into the ring.
    };

    struct Ring {
        platform::DeviceMemory memory;
        std::size_t start;
        std::size_t size;
    };

    [[nodiscard]] records::SCAN_DEVICE_STATUS Status() const;
    [[nodiscard]] Ring& RingOf(std::optional<Ring>& ring, std::size_t start, std::size_t size);
    void Deliver(platform::ByteView lines);

    plotengine::ScannerKind kind_;
    std::uint32_t ringSize_;
    bool metric_;
    bool wideMetricRoll_;
    std::optional<Ring> engineRing_;
    std::optional<Ring> mainRing_;
    Ring* ring_ = nullptr; ///< That of the sheet under way.
    std::deque<Original> originals_;
    bool started_ = false;
    std::size_t delivered_ = 0;
};

} // namespace peers
