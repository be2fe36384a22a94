// What opens a set in the print command queue: the settings that hold for all its sheets.
#pragma once

#include "records/codec.h"
#include "records/job_header.h"
#include "records/printer_options.h"

#include <string>

namespace records {

enum class SetKind : std::uint32_t { Print = 1, Copy = 2, LastCopy = 3 };

struct PRINTING_SET {
    static constexpr std::size_t StoredSize = 7952;

    bool PerDrawingCopies = false; ///< Each drawing's copies in a row, instead of collated passes.
    int SetCopies = 0;             ///< Collated passes.
    SetKind Kind = SetKind::Print;
    bool NoRotationWhenFolding = false;
    bool AllowRotation = false;
    bool Unattended = false; ///< The engine answers its own questions.
    int XShift = 0;          ///< The horizontal adjustment of RTL output.
    bool FirstFillSwitch = false;
    bool SecondFillSwitch = false;
    bool FullScale = false;
    std::uint32_t BandMemory = 0; ///< Bytes.
    bool DrawContents = true;     ///< Without it only a frame prints.
    bool Invert = false;
    bool DitherMode = false;
    std::string JobPath;
    JobHeader JobInfo;
    PrinterOptions Options;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const PRINTING_SET&) const = default;
};

} // namespace records
