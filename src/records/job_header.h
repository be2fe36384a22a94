// Who ordered a job, where it goes and how it is finished. Job files, print commands and the job
// log carry it, and the contact defaults of new jobs are one.
#pragma once

#include "records/bit_set.h"
#include "records/codec.h"
#include "records/media.h"
#include "records/system_time.h"

#include <array>
#include <string>
#include <string_view>

namespace records {

struct PostalAddress {
    static constexpr std::size_t StoredSize = 256;

    std::string Line1;
    std::string Line2;
    std::string Line3;
    std::string City;
    std::string State;
    std::string Country;
    std::string PostalCode;

    void Describe(Layout& layout);
    bool operator==(const PostalAddress&) const = default;
};

/// The events of which the customer is told by e-mail.
enum class EmailNotices : std::uint8_t { None = 0, Printed = 1, Received = 2, Error = 4 };

template <>
inline constexpr bool IsBitSet<EmailNotices> = true;

enum class Binding : std::int32_t { None = -1, Gbc = 0, Screw = 1, Staple = 2, Other = 3 };

/// Forty bytes that hold one text from their first byte on or another from their second, depending
/// on who wrote them. Setting either replaces the other.
class OverlaidText {
public:
    static constexpr std::size_t StoredSize = 40;

    [[nodiscard]] std::string Whole() const { return Read(0); }
    [[nodiscard]] std::string Tail() const { return Read(1); }
    void SetWhole(std::string_view text) { Write(0, text); }
    void SetTail(std::string_view text) { Write(1, text); }

    void Describe(Layout& layout);
    bool operator==(const OverlaidText&) const = default;

private:
    [[nodiscard]] std::string Read(std::size_t from) const;
    void Write(std::size_t from, std::string_view text);

    std::array<std::uint8_t, StoredSize> bytes_{};
};

struct JobHeader {
    static constexpr std::size_t StoredSize = 5856;
    /// The leading bytes that old job files hold; read them with `DecodePadded`.
    static constexpr std::size_t OldSize = 2148;
    /// The `EdgingMark` of every header that this program starts.
    static constexpr int EdgingByName = 255;

    // The customer.
    std::string Contact;
    std::string Company;
    std::string AccountNumber;
    std::string PhoneNumber1;
    std::string PhoneNumber2;
    std::string FaxNumber;
    std::string EmailAddress;
    records::EmailNotices EmailNotices = records::EmailNotices::None;
    std::string ContactInformation;

    // Addresses: each as one text and, when `Version` is not 0, in parts.
    std::string DeliveryAddressMerged;
    std::string BillingAddressMerged;
    std::string SplitAddressMerged;
    int Version = 0;
    PostalAddress BillingAddress;
    PostalAddress DeliveryAddress;
    PostalAddress SplitAddress;

    // The order.
    std::string Project;
    std::string PONumber;
    std::string AdditionalInstructions;
    std::string DeliveryMethod;
    std::string DateDue;
    std::string TimeDue;
    std::string ReimbursableReason; ///< Also the job's note in the queue and in accounting.
    Media FirstMedia = Media::None;
    Media AddlMedia = Media::None;
    int AdditionalSetCount = 0; ///< The number of sets less one.
    bool ArchiveJob = false;
    bool UseCopies = false;   ///< Print each drawing's own number of copies.
    bool MediaFormat = false; ///< True for a PC, false for a Macintosh.
    bool HasBeenEdited = false;

    // Finishing.
    bool DryMountJob = false;
    std::string DryMountSpecs;
    std::string DryMountTrim;
    std::string DryMountEdging;
    bool LaminateJob = false;
    bool LaminateBothSides = false;
    std::string LaminateSpecs;
    std::string FinishingInstructions;
    bool PrintBothSides = false;
    Binding Grid = Binding::Gbc;
    int EdgingMark = 0;
    std::string FirstSetEdging;
    std::string AdditionalSetEdging;
    OverlaidText GridOrAdditionalMedia;
    OverlaidText CoverOrFirstMedia;

    SystemTime PrintTime; ///< When the job was last printed.
    std::string ContainerId;
    std::uint32_t JobValueA = 0; ///< Carried for other programs.
    std::uint32_t JobValueB = 0; ///< Likewise.

    [[nodiscard]] std::string OtherGrid() const { return GridOrAdditionalMedia.Whole(); }
    [[nodiscard]] std::string AdditionalSetMedia() const { return GridOrAdditionalMedia.Tail(); }
    [[nodiscard]] std::string CoverColor() const { return CoverOrFirstMedia.Whole(); }
    [[nodiscard]] std::string FirstSetMedia() const { return CoverOrFirstMedia.Tail(); }
    void SetAdditionalSetMedia(std::string_view text) { GridOrAdditionalMedia.SetTail(text); }
    void SetCoverColor(std::string_view text) { CoverOrFirstMedia.SetWhole(text); }
    void SetFirstSetMedia(std::string_view text) { CoverOrFirstMedia.SetTail(text); }

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const JobHeader&) const = default;
};

/// A merged address as it is shown. Job files of earlier builds hold, for an address whose lines
/// were all empty, the separators alone ("\n \n,   "): that shows as nothing.
[[nodiscard]] std::string ShownAddress(std::string_view merged);

} // namespace records
