// What the print engine and the scanner report for accounting.
#pragma once

#include "records/codec.h"
#include "records/job_header.h"
#include "records/media.h"

#include <array>
#include <string>

namespace records {

/// The customer's texts, as both a sheet's and a set's record carry them.
struct AccountingTexts {
    static constexpr std::size_t StoredSize = 3184;

    std::string JobName;
    std::string UserName;
    std::string Company;
    std::string Project;
    std::string PONumber;
    std::string Delivery;
    std::string Billing;
    std::string SplitDelivery;
    PostalAddress BillingAddress;
    PostalAddress DeliveryAddress;
    PostalAddress SplitAddress;
    std::string SpecialInstruction;
    std::string AccountNumber;
    std::uint32_t JobValueA = 0;

    [[nodiscard]] static AccountingTexts Of(std::string jobName, const JobHeader& job);

    void Describe(Layout& layout);
    bool operator==(const AccountingTexts&) const = default;
};

/// One printed or scanned sheet.
struct ODBC_COLLECT {
    static constexpr std::size_t StoredSize = 3600;

    static constexpr int NoPaperFormat = 255;

    int Sets = 0;
    int Copies = 0; ///< Counts in place of `Sets` when `CopiesFlag` is set.
    int MachineId = 0;
    int JobId = 0;
    double Width = 0; ///< Inches for a print, pixels for a scan.
    double Length = 0;
    int ScanFileFormat = 0;
    int ScanFileSize = 0;
    int SortType = 0;
    bool CopiesFlag = false;
    int FoldCode = 0; ///< 0 and 3 not folded; 2 folded, with punching possible.
    int NoPunching = 0;
    int Stamped = 0;      ///< Bit 0.
    int PrintedWidth = 0; ///< Dots.
    int PrintedLength = 0;
    int HorzDPI = 0;
    int VertDPI = 0;
    int OutputResolution = 0;
    int PaperFormat = 0;
    double Scale = 0;
    records::Media Media = records::Media::None;
    int ScanResolution = 0;
    AccountingTexts Texts;
    std::string FileName;
    int RecordType = 0; ///< 0 for a print, 1 for a copy.
    std::string Comment;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ODBC_COLLECT&) const = default;
};

/// One figure for each medium that is accounted apart.
struct MediaTotals {
    static constexpr std::size_t StoredSize = 72;

    std::array<double, MediaCount> Values{};

    /// A code without a column of its own counts as bond.
    [[nodiscard]] double& operator[](Media media) { return Values[Index(media)]; }
    [[nodiscard]] double operator[](Media media) const { return Values[Index(media)]; }
    [[nodiscard]] static std::size_t Index(Media media)
    {
        return static_cast<std::size_t>(AccountedMedia(media)) - 1;
    }

    void Describe(Layout& layout);
    bool operator==(const MediaTotals&) const = default;
};

struct SetAccountingTotals {
    static constexpr std::size_t StoredSize = 304;

    int Sheets = 0;
    int Sets = 0;
    MediaTotals LinearFeet;
    MediaTotals SquareFeet;
    MediaTotals LinearMetres;
    MediaTotals SquareMetres;
    int Originals = 0; ///< Distinct drawing files.

    void Describe(Layout& layout);
    bool operator==(const SetAccountingTotals&) const = default;
};

/// One finished set.
struct ODBC_STOP {
    static constexpr std::size_t StoredSize = 3560;

    bool CountOnce = false; ///< The drawings had their own copies, so it is one set.
    int MachineId = 0;
    int SortType = 0;
    int JobId = 0;
    AccountingTexts Texts;
    SetAccountingTotals Totals;
    int PassesCompleted = 0;
    int RecordType = 0; ///< 0 for a print, 1 for a copy.
    std::string Comment;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ODBC_STOP&) const = default;
};

/// One scanned file.
struct ODBC_SCAN {
    static constexpr std::size_t StoredSize = 284;

    int Width = 0; ///< Pixels.
    int Length = 0;
    int Percentage = 0; ///< Tenths.
    int FileSize = 0;
    int Resolution = 0;
    int ScanFileFormat = 0;
    std::string FileName;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ODBC_SCAN&) const = default;
};

/// The start of a print run; the engine ignores it.
struct ODBC_START {
    static constexpr std::size_t StoredSize = 8;

    std::uint32_t First = 0;
    std::uint32_t Second = 0;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ODBC_START&) const = default;
};

} // namespace records
