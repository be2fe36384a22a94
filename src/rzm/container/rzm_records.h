// The in-memory records of a layered document's blocks. Each mirrors one block of the file: the
// fields of its 24-byte head that the container keeps, and the fields of its typed header.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/guid.h"

#include <cstdint>
#include <string>
#include <vector>

/// The texts that the date and time getters hand out; each stays valid until the same getter is
/// called again for the same block.
struct RZMTextCaches {
    std::string CreationDate;
    std::string CreationTime;
    std::string ModifiedDate;
    std::string ModifiedTime;
};

/// The common part of every block record. Pen sets, document stamp images and user blocks are
/// this record alone.
struct tagRZMFileEntry {
    /// Relative to the page for a page's block, absolute otherwise; 0 while the block is not in
    /// the file.
    std::uint32_t Offset = 0;
    std::uint32_t BlockSize = 0;
    bool Loaded = false;
    /// The typed header must be written back at close.
    bool Changed = false;
    std::uint8_t Compressed = 0;
    /// 0 plain, 1 enciphered with the document's cipher.
    std::uint8_t Encryption = 0;
    platform::Guid Guid;
    platform::FileTime Created;
    platform::FileTime Modified;
    /// The modified time was set by a caller; otherwise a header write stamps the current time.
    bool ModifiedSet = false;
    /// The texts that the date and time getters last handed out.
    std::string CreationDateText;
    std::string CreationTimeText;
    std::string ModifiedDateText;
    std::string ModifiedTimeText;
    /// Fields of the typed header that this library does not know, kept byte for byte.
    platform::Bytes Extra;
    std::string Name;
    std::uint32_t HeaderSize = 0;
    /// The size of the data before compression.
    std::uint32_t DataSize = 0;
    /// The file-format code of the data.
    std::uint16_t FileType = 0;

    bool Exists() const { return Offset != 0; }
};

/// Previews, thumbnails, title blocks and stamp previews.
struct tagRZMImage : tagRZMFileEntry {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

/// The page's drawing, its redline layers and its stamp placements.
struct tagRZMDrawing : tagRZMFileEntry {
    platform::FileTime HeaderModified;
    bool HeaderModifiedSet = false;
    std::string HeaderModifiedDateText;
    std::string HeaderModifiedTimeText;
    std::string Author;
    std::string Description;
    std::uint8_t Active = 1;
    std::uint32_t PaperWidth = 0;
    std::uint32_t PaperHeight = 0;
    std::uint32_t PaperHorzDPI = 400;
    std::uint32_t PaperVertDPI = 400;
    std::uint32_t DrawingWidth = 0;
    std::uint32_t DrawingHeight = 0;
    std::uint32_t DrawingHorzDPI = 400;
    std::uint32_t DrawingVertDPI = 400;
    std::int32_t XOffset = 0;
    std::int32_t YOffset = 0;
    std::uint32_t ExtraX = 0;
    std::uint32_t ExtraY = 0;
    std::uint32_t PrintSettingA = 0;
    std::uint32_t PrintSettingB = 0;
    double Scale = 1.0;
    std::int32_t WindowLeft = 0;
    std::int32_t WindowTop = 0;
    std::int32_t WindowRight = 0;
    std::int32_t WindowBottom = 0;
    std::int32_t BorderSize = 0;
    std::uint32_t PaperMargin = 0;
    std::uint8_t WindowFlag = 0;
    std::uint8_t WhiteOut = 0;
    std::uint8_t BorderRemoval = 0;
    std::uint8_t PaperMarginFlag = 0;
    /// Mirror bits in the low four bits.
    std::uint8_t Mirror = 0;
    /// 2 never turns the drawing; otherwise the last automatic decision.
    std::uint8_t AutoRotate = 0;
    double Rotation = 0.0;
    std::uint8_t Alignment = 1;
    std::string PenSetName;
    /// Stamp placements only.
    std::string StampPassword;
    std::uint8_t UsesEmbeddedPens = 0;
    /// Stamp placements only: the page drawing's modified time when the stamp was stored.
    platform::FileTime StampedDrawingTime;
    std::uint8_t PaperUnits = 0;
    std::uint8_t DrawingUnits = 0;
    std::uint8_t OverlayType = 0;
};

/// A page's information block; the common name field holds the page's author.
struct tagRZMInfoBlock : tagRZMFileEntry {
    int RedLineFlag = 0;
    int DigitallyCreated = 0;
    int StampFlag = 0;
    int ShopScan = 0;
    platform::FileTime ParentModified;
    std::string ParentModifiedDateText;
    std::string ParentModifiedTimeText;
};

/// The shop's and the customer's address card; the data is the logo picture.
struct tagRZMCompany : tagRZMFileEntry {
    platform::FileTime HeaderModified;
    bool HeaderModifiedSet = false;
    std::string Address;
    std::string City;
    std::string State;
    std::string Zip;
    std::string Country;
    std::string Phone;
    std::string Fax;
    std::string EMail;
    std::string WebSite;
};

/// One record of the directory's entry table.
struct tagRZMDirEntry {
    std::uint16_t Kind = 0;
    /// Absolute for pages and document blocks, relative to its page for a page's blocks.
    std::uint32_t Offset = 0;
    /// For a page: how many of its blocks' entries follow.
    std::uint16_t Count = 0;
};

class CRZMPage {
public:
    std::uint32_t Offset = 0; ///< Absolute.
    std::uint32_t BlockSize = 0;
    std::uint32_t HeaderSize = 0;
    std::uint8_t HeaderEncryption = 0;
    platform::Guid Guid;
    bool Loaded = false;
    /// The page header must be written back at close.
    bool Changed = false;
    tagRZMDrawing Drawing;
    tagRZMImage Preview;
    tagRZMImage Thumbnail;
    tagRZMImage TitleBlock;
    std::vector<tagRZMDrawing> RedLines;
    std::vector<tagRZMDrawing> Stamps;
    std::vector<tagRZMImage> StampPreviews;
    tagRZMInfoBlock Info;
    std::vector<tagRZMFileEntry> UserBlocks;
    platform::Bytes Extra;
};
