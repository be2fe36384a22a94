// The values that callers hand to the accounting library, and the rows that it hands back.
#pragma once

#include "records/accounting.h"

#include <array>
#include <cstdint>
#include <string>

namespace ledgerdb {

/// What happened to the sheets of a record. The numbers are stored.
enum class JobKind : int {
    None = -1,
    Print = 0,
    Copy = 1,
    Scan = 2,
    TransferA = 3, ///< The two further methods of the modem transfer.
    TransferB = 5,
    SystemPrinter = 6,
    Transfer = 7, ///< Into a queue folder, or through the transfer program.
    Email = 8,
    Container = 11,
    MultiMachine = 12,
    WebProject = 13,
};

/// Copies and jobs that are sent away are one set, however many were ordered.
constexpr bool CountsAsOneSet(JobKind kind)
{
    using enum JobKind;
    return kind == Copy || kind == TransferA || kind == TransferB || kind == Transfer ||
           kind == Email;
}

/// What a fold code (`FolderOptions`) means for the counts.
constexpr bool IsFolded(int foldCode)
{
    return foldCode != 0 && foldCode != 3;
}
constexpr bool AllowsPunching(int foldCode)
{
    return foldCode == 2;
}

/// What is used of one medium.
struct MediaUse {
    int Prints = 0;
    int Clicks = 0;
    double LinearFeet = 0;
    double SqFeet = 0;
    double LinearMeters = 0;
    double SqMeters = 0;

    /// Adds the length and area, not the count, of sheets whose size is given in inches.
    void AddSheets(double width, double length, int sheets = 1);
    bool operator==(const MediaUse&) const = default;
};

/// One row of each of the three accounting tables. The fields bear the names of their columns.
struct AccountingJobRecord : records::AccountingTexts {
    int Key = 0;
    std::int64_t DateTime = 0; ///< Seconds since 1970; 0 when not set.
    int JobId = 0;
    int AccountId = 0;
    int UserId = 0;
    int MachineId = 0; ///< 0 for the template of a set.
    JobKind PrintType = JobKind::Print;
    JobKind Type = JobKind::Print;
    int JobType = 0;
    int SortType = 0;
    std::string SetGUID; ///< Ties the rows of one set together.

    std::string AccountName;
    std::string Comment;
    int Reason = 0; ///< 1 when there is a comment.
    std::string Destination;
    std::string Path;
    std::uint16_t PlotterType = 0;

    int NumberOfSheets = 0;
    int NumberOfSets = 0;
    int PlotNumberOfFiles = 0;
    int TotalOriginals = 0;
    int TotalFolded = 0;
    int TotalPunched = 0;
    int TotalStamped = 0;
    int TotalEdited = 0;
    int TotalEnlarged = 0;
    int TotalReduced = 0;
    std::array<MediaUse, records::MediaCount> MediaUses{};

    // The sheet; in the record of a set, its last one.
    int PaperFormat = 0;
    int Media = 0;
    int Copies = 0;
    int Color = 0;
    double Meters = 0; ///< Square metres.
    double SquareFeet = 0;
    double WidthMM = 0;
    double LengthMM = 0;

    int ScanResolution = 0; ///< Hundreds of dots per inch.
    int ScanFileFormat = 0;
    int ScanWidth = 0; ///< Pixels.
    int ScanHeight = 0;
    double ScanFileSize = 0;
    std::string ScanFileName;

    /// A code without columns of its own counts as bond.
    MediaUse& Use(records::Media media) { return MediaUses[records::MediaTotals::Index(media)]; }
    void SetKind(JobKind kind) { PrintType = Type = kind; }
    /// Sets the size of one sheet, given in inches, and the area of all its copies.
    void SetSheetSize(double width, double length, int copies = 1);
    /// Takes the customer's texts, with the job's name, and the comment.
    void SetTexts(const records::AccountingTexts& texts, std::string comment);

    bool operator==(const AccountingJobRecord&) const = default;
};

/// A moment as the printer controller words it.
struct ControllerTime {
    std::string Year;
    std::string Month;
    std::string Day;
    std::string Hours;
    std::string Minutes;
    std::string Seconds;
};

/// One entry of the printer controller's job log: a row of `ZKPLog`.
struct AccountingSetRecord {
    /// From this character on, `AccountId` carries the `SetGUID` of the entry's set.
    static constexpr std::size_t SetGuidPosition = 200;

    int RecordType = 0; ///< 0: there is no entry.
    std::string AccountId;
    std::string UserId;
    std::string JobId;
    std::string MachineId;
    int RecordVersion = 0;
    int JobUniqueId = 0;
    int RecordNumber = 0;
    std::string JobSubmissionSource;
    std::string Channeltype;
    ControllerTime Receive;
    std::string SourceLocation;
    int SourcePageNumber = 0;
    std::string SourceType;
    int SourceWidth = 0;
    int SourceHeight = 0;
    int OutputWidth = 0;
    int OutputHeight = 0;
    int WidthScale = 0;
    int HeightScale = 0;
    std::string Mirroring;
    int RotationAngle = 0;
    std::string ProcessCompletion;
    ControllerTime Delivery;
    int OutputPageNumber = 0;
    std::string OutputMediaType;
    std::string OutputMediaSpecial;
    std::string OutputMediaWeight;
    std::string OutputMediaSource;
    std::string OutputFoldMethod;
    std::string OutputBindingMethod;
    std::string OutputMediaDestination;
    std::string OutputFileType;
    std::string OutputFileCompression;
    int OutputFileSize = 0;
    std::string OutputFileDestination;
    int OutputResolutionWidth = 0;
    int OutputResolutionHeight = 0;
    int CompletionId = 0;
    int ForeignKey = 0; ///< The `Key` of its set; below 1 while it waits for one.
};

/// A row of the generic record set. The fields of `SetAccounting` stay empty.
struct GenericRow : AccountingJobRecord {
    int ExtendedKey = 0;
    std::int64_t ExtendedDateTime = 0;
    int ExtendedJobId = 0;
    std::string Filename;
};

/// A row of the joined record set. Where tables share a column, the plain field is that of
/// `SetAccounting`; `Path` is therefore a folder.
struct JoinedRow : AccountingJobRecord {
    int InformationKey = 0;
    std::int64_t InformationDateTime = 0;
    int InformationJobId = 0;
    int InformationAccountId = 0;
    int InformationUserId = 0;
    std::string InformationUserName;
};

} // namespace ledgerdb
