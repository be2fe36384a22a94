// The ".JOB" file in every version: its one reader and its one writer. They deal in plain records
// and look at no drawing's file; `Job` builds on them, and so does whoever only lists a job.
#pragma once

#include "platform/bytes.h"
#include "platform/message.h"
#include "records/container_drawing_info.h"
#include "records/job_header.h"
#include "records/printer_options.h"
#include "records/stored_image.h"
#include "records/tarnix_plot_settings.h"

#include <array>
#include <optional>

namespace shopfloor::jobs {

inline constexpr std::uint32_t JobFileMarker = 0xED34FC8C;
inline constexpr int CurrentFileVersion = 104;
inline constexpr int ContainerFileVersion = 998;
/// The other version of a layered document's job; it is read as 998 is.
inline constexpr int NewestContainerFileVersion = 999;

/// What an older layout kept in place of the printer options.
struct LegacyPrintFlags {
    std::array<std::uint32_t, 4> Words{};

    /// Sets the collation and the number of sets.
    void ApplyTo(records::PrinterOptions& options) const;
};

/// The widths of ten of the grid's columns; columns.h knows which.
using StoredColumnWidths = std::array<int, 10>;

/// All that a job stores beside its drawings.
struct JobBlocks {
    records::JobHeader Header;
    /// Present when the file carried them.
    std::optional<records::PrinterOptions> PrinterOptions;
    std::optional<jobs::LegacyPrintFlags> LegacyPrintFlags;
    records::TarnixPlotSettings FileProcessingSettings;
    /// The job was published into layered documents, and is stored with what follows.
    bool IsContainerJob = false;
    platform::Bytes JobExtension; ///< Carried for other programs; empty counts as zeros.
    StoredColumnWidths ColumnWidths{};
};

struct DrawingRecord {
    records::StoredImage Drawing;
    bool IsMember = false; ///< Of the nearest top-level drawing before it.
    std::optional<records::ContainerDrawingInfo> ContainerInfo;
};

/// What a file says, as far as it could be read.
struct JobFile {
    int FileVersion = 0;
    std::size_t HeaderLength = 0; ///< As the file states it; 0 in the versions that have none.
    bool HasHeader = false;
    JobBlocks Blocks;
    std::vector<DrawingRecord> Drawings;
    /// The first of the two drawing counts as the file states it: its top-level drawings.
    std::uint32_t TopLevelCount = 0;
    /// What the operator should be told of an odd or damaged file.
    std::vector<platform::Message> Warnings;
    /// False when the file is cut short or damaged: drawings may be missing.
    bool Complete = true;
    /// Drawing records of another length than their version's (976 bytes, 1064 from version 104),
    /// which only version 103 can have.
    std::size_t OddSizeRecords = 0;
};

[[nodiscard]] bool IsJobFile(platform::ByteView bytes);

/// Blocks that the file lacks keep their `defaults`. Throws platform::FormatError only for bytes
/// that do not begin with the marker.
[[nodiscard]] JobFile ReadJobBody(platform::ByteView bytes, JobBlocks defaults = {});
/// The same from a path; it also throws when the file cannot be read.
[[nodiscard]] JobFile ReadJobFile(const std::string& path, JobBlocks defaults = {});

/// A whole file in the current version. Throws for a path that does not fit its field.
[[nodiscard]] platform::Bytes WriteJobBody(const JobBlocks& blocks,
                                           const std::vector<DrawingRecord>& drawings);

/// Changes the header of a stored job and nothing else. False, with the file as it was, when it
/// has no header; throws when it cannot be read or replaced.
bool ReplaceJobHeader(const std::string& path, const records::JobHeader& header);

/// A path that is neither absolute nor begins with a dot is taken to lie beside `baseFile`.
[[nodiscard]] std::string ResolveRelativePath(const std::string& path, const std::string& baseFile);

} // namespace shopfloor::jobs
