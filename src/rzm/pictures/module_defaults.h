// The process-wide settings that the document functions and the preview renderer apply to every
// container and drawing they make: picture sizes, the title-block area, the job defaults of the
// main program and the texts written into new containers.
#pragma once

#include "records/drawing_defaults.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rzm {

/// Sizes that the library works in: 1/400 inch.
inline constexpr int BaseResolution = 400;
inline constexpr const char* DefaultPenSet = "C:\\Yzo\\Standard.Pen";
/// The border that border removal cuts away when none has been given.
inline constexpr int DefaultBorderSize = 20;

/// The rectangle in which a title block is given, in pixels of its source picture.
struct TitleBlockArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] bool IsEmpty() const
    {
        return left == 0 && top == 0 && right == 0 && bottom == 0;
    }
    bool operator==(const TitleBlockArea&) const = default;
};

struct PictureSettings {
    int thumbnailHeight = 100;
    int thumbnailMaxWidth = 175;
    int previewHeight = 438;
    int titleBlockMaxWidth = 200;
    int titleBlockHeight = 150;
    int titleBlockSourceWidth = 0;
    int titleBlockSourceHeight = 0;
    TitleBlockArea titleBlockArea;
    std::string thumbnailOutputName; ///< Kept for callers; the library does not use it.

    /// A title block is made only from a known area of a known picture.
    [[nodiscard]] bool WantsTitleBlock() const
    {
        return titleBlockSourceWidth != 0 && titleBlockSourceHeight != 0 &&
               !titleBlockArea.IsEmpty();
    }
};

/// One shop's or customer's address, as written into an address block.
struct AddressTexts {
    std::string name;
    std::string address;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    std::string phone;
    std::string fax;
    std::string eMail;
    std::string webSite;
    std::string graphicPath;

    bool operator==(const AddressTexts&) const = default;
};

/// The directory and page-information values of new containers.
struct tagRZMDefaults {
    std::string release;
    std::string vault;
    std::string account;
    std::string client;
    std::string project;
    std::string issue;
    std::string discipline;
    std::string sheet;
    std::string description;
    std::int32_t printSequence = 0;
    std::string seed;
    std::string cdSerialNumber;
    std::uint32_t creationApp = 0;
    std::uint16_t creationAppVerMajor = 0;
    std::uint16_t creationAppVerMinor = 0;
    /// Null stands for the record's missing revision-number object.
    std::optional<std::string> revisionNumber;

    std::string pageAuthor;
    std::int32_t redLineFlag = 0;
    std::int32_t digitallyCreated = 0;
    std::int32_t stampFlag = 0;
    std::int32_t ploviScan = 0;
    /// 100-nanosecond steps since 1601, as a FILETIME; 0 when unset.
    std::uint64_t parentModified = 0;

    AddressTexts shop;
    AddressTexts customer;
    std::string containerGuid;
    std::string disciplineGuid;
    std::uint8_t paperUnits = 0;
    std::uint8_t drawingUnits = 0;

    /// What `SetRZMDefaults` takes over: everything but the revision number and the addresses.
    void TakeOverFrom(const tagRZMDefaults& other);
};

/// The defaults of one process. The library keeps one instance (`Defaults()`), without locks:
/// callers set it before they make containers.
struct ModuleDefaults {
    PictureSettings pictures;
    records::DrawingDefaults job = InitialJobDefaults();
    tagRZMDefaults document;
    /// The band buffers of a render are sized from this; previews that need more raise it.
    int screenWidth = 1024;
    int screenHeight = 768;
    /// Renders date, time and page-label fields with their values; cleared while the library
    /// makes stored pictures, which show the fields' names instead.
    bool liveLabelFields = true;

    [[nodiscard]] static records::DrawingDefaults InitialJobDefaults();

    void SetThumbnailHeight(int pixels);
    void SetPreviewHeight(int pixels);
    void SetBorderRemoval(bool on);

    /// The units whose paper table `ChooseStandardPaperSize` uses.
    [[nodiscard]] bool MetricUnits() const;
};

[[nodiscard]] ModuleDefaults& Defaults();

/// The defaults as they are for the duration of a call, and as they were after it.
class DefaultsScope {
public:
    DefaultsScope() : saved_(Defaults()) {}
    ~DefaultsScope() { Defaults() = saved_; }
    DefaultsScope(const DefaultsScope&) = delete;
    DefaultsScope& operator=(const DefaultsScope&) = delete;

private:
    ModuleDefaults saved_;
};

} // namespace rzm
