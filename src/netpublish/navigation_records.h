// The records that travel between the publishing operations and the navigation dialog: what the
// dialog is given, what it chose, and the directory fields that the choice puts into a layered
// document.
#pragma once

#include "platform/bytes.h"
#include "platform/variant.h"
#include "qlnsclient/document_interfaces.h"

#include <cstdint>
#include <optional>
#include <string>

namespace netpublish {

/// What the navigation dialog is given. The caller owns it.
struct NavigationResult {
    /// The logged-in session; the dialog holds its own reference while it is open.
    platform::Ptr<qlnsclient::IQLNSSession2> session;
    /// Layered documents: the local file being published; small-format documents: the default
    /// sheet name.
    std::string filePath;
    /// The caller's CAD drawing identifier; non-empty starts looking for its document.
    std::string drawingGuid;
    /// The logged-in user: the label of the tree's root and owner of the last container.
    std::string userName;
    /// A CreationApp value (info_objects.h): the CALS printer driver never starts at the document
    /// found; the job program skips the details dialog and the republish question.
    std::int32_t creationApp = 0;
};

/// What the navigation dialog chose. The caller owns it and clears it before each use.
struct PublishContext {
    /// The document chosen in the list is published again, else a new one.
    bool republish = false;
    /// The new document's print sequence, or the republished one's.
    std::uint32_t printSequence = 0;
    /// New documents: the neighbours' sequences around the new place and the navigator's base.
    std::uint32_t sequenceBefore = 0;
    std::uint32_t sequenceAfter = 0;
    std::uint32_t sequenceBase = 0;
    /// Republishing a layered document: the service's document.
    platform::Ptr<qlnsclient::IQLNSDocument2> document;
    /// Set once a container has been chosen.
    bool containerChosen = false;
    std::string sheet;
    std::string description;
    std::string discipline;
    std::string disciplineGuid;
    std::string revision;
    /// The chosen issue.
    platform::Variant containerGuid;
    /// UserDefinedID of the issue and of its four ancestors.
    platform::Variant vaultLabel;
    platform::Variant accountLabel;
    platform::Variant clientLabel;
    platform::Variant projectLabel;
    platform::Variant issueLabel;
    /// The document that the new one follows in print order; empty when none.
    platform::Variant predecessorGuid;
    /// Republishing: the republished document.
    platform::Variant documentGuid;

    /// Empties the numbers, the document, the marker and the five texts; the Variant fields stay.
    void Clear();
};

/// The longest text of a navigation record, in bytes of the service's single-byte code page.
inline constexpr std::size_t LongestRecordText = 259;

/// The directory fields of a layered document as publishing fills and reads them. A field that
/// is not set is absent: it is neither written into a document nor read over what it holds.
/// Identifier texts have no braces.
struct RzmDirectoryRecord {
    std::optional<std::string> release;
    std::optional<std::string> vault;
    std::optional<std::string> account;
    std::optional<std::string> client;
    std::optional<std::string> project;
    std::optional<std::string> issue;
    std::optional<std::string> discipline;
    std::optional<std::string> sheet;
    std::optional<std::string> description;
    std::optional<std::string> revisionNumber;
    std::optional<std::string> seed;
    std::optional<std::uint32_t> printSequence;
    std::optional<std::string> cdSerialNum;
    std::optional<std::int32_t> keepRevisionHistory;
    /// Present: the directory's active page is set to 0, whatever this holds.
    std::optional<std::int32_t> activePage;
    std::optional<std::string> securityGuid;
    std::optional<std::string> dbGuid;
    std::optional<std::string> containerGuid;
    std::optional<std::string> disciplineGuid;
    // Page 0's information.
    std::optional<std::string> author;
    std::optional<std::int32_t> redLineFlag;
    std::optional<std::int32_t> digitallyCreated;
    std::optional<std::int32_t> stampFlag;
    std::optional<std::int32_t> ploviScan;
    std::optional<std::string> infoGuid;
    /// The republished document's plot preferences: the user block's name, bytes and identifier.
    std::optional<std::string> userBlockName;
    std::optional<platform::Bytes> userBlock;
    std::optional<std::string> userBlockGuid;
    /// RotationCode.
    std::optional<std::int32_t> rotationCode;
    /// Paper size, in the units per inch of the same direction.
    std::optional<double> paperHeight;
    std::optional<double> paperWidth;
    std::optional<std::int32_t> horzUnitsPerInch;
    std::optional<std::int32_t> vertUnitsPerInch;
    std::optional<std::string> pageGuid;
    std::optional<std::string> penSetName;
    std::optional<std::string> penSetPath;
    std::optional<std::string> penSetGuid;
    std::optional<std::int32_t> alignment;
    std::optional<std::int32_t> thumbnailHeight;
    std::optional<std::int32_t> thumbnailWidth;
    /// The caller's CAD drawing.
    std::optional<std::string> drawingGuid;
    /// True for a new document, false when republishing.
    std::optional<bool> newDocument;

    bool operator==(const RzmDirectoryRecord&) const = default;
};

/// What a record leaves to the defaults when a field is absent.
inline constexpr std::int32_t DefaultUnitsPerInch = 400;
inline constexpr std::int32_t DefaultAlignment = 1;
inline constexpr std::int32_t DefaultThumbnailHeight = 100;

/// The rotation code of a drawing's rotation: 1 for a quarter turn, 2 a half, 3 three quarters,
/// else 0. The service gives degrees (90, 180, 270); a code 1 to 3 passes as it is.
std::int32_t RotationCode(double rotation);

} // namespace netpublish
