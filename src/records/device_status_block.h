// The progress of the current print or scan, shared with the device side and with other stations.
#pragma once

#include "records/codec.h"
#include "records/destination.h"

#include <string>
#include <string_view>

namespace records {

struct DeviceStatusBlock {
    static constexpr std::size_t StoredSize = 932;

    static constexpr std::string_view BlockName = "YZOSHARED";
    static constexpr int IdlePhase = -1;
    static constexpr int StreamRoll = 255;

    int Phase = IdlePhase;
    int Sets = 0;
    int SetsDone = 0;
    int SetsLeft = 0;
    int SheetsDoneInSet = 0;
    int SheetsPerSet = 0;
    int TotalSheets = 0;
    int TotalDone = 0;
    int PartsDone = 0; ///< The run's progress, in 24ths.
    int PartsRemaining = 0;
    std::string StartTime;
    std::string CurrentTime;
    std::string ElapsedTime;
    std::string RemainingTime;
    int Copies = 0;
    int Roll = 0;  ///< From 1; 0 for none or manual feed; `StreamRoll` for a file or stream.
    int Width = 0; ///< In 1/400 inch.
    int Length = 0;
    records::Destination Destination = records::Destination::None;
    bool CancelRequested = false;
    bool PauseRequested = false;
    std::string FileName; ///< For display only, so cut to fit.
    std::string JobName;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const DeviceStatusBlock&) const = default;
};

} // namespace records
