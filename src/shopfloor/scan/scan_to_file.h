// Where the print engine scans files to, as the main program tells it: the folder, the name of the
// next file and the pattern that numbers them.
#pragma once

#include "records/scan.h"

#include <functional>

namespace shopfloor::scan {

class ScanToFile {
public:
    /// `post` hands an update to the engine; false when the command queue stayed full.
    explicit ScanToFile(std::function<bool(const records::STF_UPDATE&)> post)
        : post_(std::move(post))
    {}

    /// What the engine was told last.
    [[nodiscard]] const records::STF_UPDATE& Last() const { return last_; }

    /// Tells the engine, and remembers it when it was posted.
    bool Send(const records::STF_UPDATE& update);

    /// After file `scanned` of the scan job `jobPath` arrived: the next number goes into the
    /// job's ini file and the next name to the engine. True when the number was stored.
    bool AdvanceScanFileName(const std::string& jobPath, const std::string& scanned);

    /// Points the engine back at the plain scan folder, with no job window to tell.
    bool SendPlainFolder(const std::string& scanFolder);

private:
    std::function<bool(const records::STF_UPDATE&)> post_;
    records::STF_UPDATE last_;
};

} // namespace shopfloor::scan
