// One job of the job log, with the drawings of it that were output.
#pragma once

#include "records/destination.h"
#include "records/job_header.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace records {
struct PrinterOptions;
struct StoredImage;
} // namespace records

namespace shopfloor::logs {

/// How a logged job left the shop. The numbers are stored.
enum class EntryKind : std::uint32_t {
    Printed = 0,
    Opened = 1, ///< Printed, and since opened from the log.
    Delivered = 3,
    SystemPrinter = 6,
    Emailed = 9
};

/// What the job log is told of a job that has been output.
struct JobOutput {
    /// All the job's drawings in their order.
    std::vector<const records::StoredImage*> drawings{};
    std::string jobPath{};
    int sets = 1;
    EntryKind kind = EntryKind::Printed;
    bool transferStarted = false;
    bool packedForTransfer = false;
    double pageWidth = 0; ///< The system printer's printable page, in inches.
    double pageHeight = 0;
    /// The drawings that count, when those are not the ones marked for printing.
    std::optional<std::set<const records::StoredImage*>> cameOut{};
};

struct LogImageItem {
    static constexpr std::size_t StoredSize = 861;

    LogImageItem() = default;
    explicit LogImageItem(const records::StoredImage& drawing);

    std::string FilePath;
    std::string OutputName;
    std::uint32_t Copies = 0;
    int Width = 0; ///< As printed, in dots.
    int Height = 0;
    int OriginalWidth = 0;
    int OriginalHeight = 0;
    records::Media MediaCode = records::Media::None;
    double Scale = 0;
    std::uint32_t FormatCode = 0;

    // Carried for other programs.
    std::array<int, 2> SizeC{};
    double ValueD = 0;
    std::uint32_t Flags = 0;
    std::uint8_t ByteE = 0;
    std::array<std::uint32_t, 6> Attributes{};

    bool operator==(const LogImageItem&) const = default;
};

struct LogJobHeader {
    /// One sheet and one set, now.
    LogJobHeader();
    /// The job's texts, with nothing counted yet.
    explicit LogJobHeader(const records::JobHeader& job);

    /// Takes in the drawings that were output, with their counts and areas.
    void Count(const JobOutput& output, const records::PrinterOptions& options,
               records::Destination destination);

    std::string JobPath;
    std::int64_t JobTime = 0; ///< Seconds since 1970; 0 for none.
    logs::EntryKind EntryKind = logs::EntryKind::Printed;
    bool PackedForTransfer = false;
    bool TransferStarted = false;

    std::uint32_t Sheets = 0;
    std::uint32_t Sets = 0;
    records::Media MediaCode = records::Media::None;
    double SquareMetres = 0;
    double RoundedSquareMetres = 0; ///< The sum of the drawings' areas, each rounded up.
    double SquareFeet = 0;
    double RoundedSquareFeet = 0;
    std::vector<LogImageItem> Drawings;

    std::string Contact;
    std::string ContactCopy;
    std::string Company;
    std::string Project;
    std::string PONumber;
    std::string BillingAddress;
    std::string DeliveryAddress;
    std::string SplitAddress;
    std::string Instructions;
    std::string SpareText;
    records::Media AddlMediaCode = records::Media::None;
    int AddlSetCount = 0;
    std::uint32_t JobValueA = 0;

    // What the older form of the record lacks.
    std::string DeliveryMethod;
    std::string AccountNumber;
    std::string DueDate;
    std::string DueTime;
    std::string PhoneNumber1;
    std::string PhoneNumber2;
    std::string FaxNumber;
    std::string EmailAddress;
    std::string ContactInformation;
    bool MediaFormatPC = false;
    std::string DryMountSpecs;
    std::string DryMountTrim;
    std::string DryMountEdging;
    bool LaminateBothSides = false;
    std::string LaminateSpecs;
    std::string FinishingInstructions;
    std::uint32_t JobValueB = 0;
    bool JobFlagC = false;
    std::int32_t JobValueC = 0;
    records::OverlaidText AddlSetMedia;
    records::OverlaidText FirstSetMedia;

    bool operator==(const LogJobHeader&) const = default;
};

/// With a blank for each CR and each LF.
[[nodiscard]] std::string BlankLineBreaks(std::string text);

} // namespace shopfloor::logs
