// The typed headers that follow a block's head: one codec for each header format. Encoding gives
// the fields only; SealHeader adds the kept extra bytes, the end tag and the check value. Decoding
// takes the fields without the seal, and throws FormatError when they are cut short.
#pragma once

#include "rzm/container/rzm_records.h"
#include "rzm/format/tagged_fields.h"

#include <optional>
#include <string>
#include <string_view>

namespace rzm {

/// The header pass phrase's default: every secured document's headers are enciphered under it.
inline constexpr std::string_view DefaultHeaderPassPhrase = "KWilutmab^147";

/// How a document's headers are stored.
struct HeaderCipher {
    /// The document has a security GUID: headers of blocks with encryption byte 1 are enciphered.
    bool secured = false;
    /// Files of format 1.4 and older have neither enciphered headers nor tested check values.
    bool legacy = false;
    std::string passPhrase{DefaultHeaderPassPhrase};
};

/// The stored header: fields, extra bytes, end tag and check value, enciphered when asked.
[[nodiscard]] platform::Bytes SealHeader(FieldWriter& fields, platform::ByteView extra,
                                         bool encipher, const HeaderCipher& cipher);
/// The field bytes of a stored header; None when its check value fails or it is too short.
[[nodiscard]] std::optional<platform::Bytes> OpenHeader(platform::ByteView stored, bool decipher,
                                                        const HeaderCipher& cipher);

/// What reading a header found beyond the record's own fields.
struct HeaderNotes {
    /// Older fields were read that the current form stores elsewhere: write the header back.
    bool oldForm = false;
};

/// Document properties that older files kept in each page's information block.
struct InfoLegacyFields {
    std::optional<std::string> Release, Account, Client, Project, Issue, Sheet, Description, Seed,
        Discipline, CDSerialNum, Vault;
    std::optional<std::uint32_t> PrintSequence;
    bool Any() const;
};

// Header sizes as they will be written, kept extra bytes included.
std::uint32_t PageHeaderSize(const CRZMPage& page);
std::uint32_t FileEntryHeaderSize(const tagRZMFileEntry& entry);
std::uint32_t ImageHeaderSize(const tagRZMImage& image);
std::uint32_t DrawingHeaderSize(const tagRZMDrawing& drawing);
std::uint32_t InfoHeaderSize(const tagRZMInfoBlock& info);
std::uint32_t CompanyHeaderSize(const tagRZMCompany& company);

void EncodePageHeader(const CRZMPage& page, FieldWriter& out);
void EncodeFileEntryHeader(const tagRZMFileEntry& entry, FieldWriter& out);
void EncodeImageHeader(const tagRZMImage& image, FieldWriter& out);
void EncodeDrawingHeader(const tagRZMDrawing& drawing, FieldWriter& out);
void EncodeInfoHeader(const tagRZMInfoBlock& info, FieldWriter& out);
void EncodeCompanyHeader(const tagRZMCompany& company, FieldWriter& out);

HeaderNotes DecodePageHeader(platform::ByteView fields, CRZMPage& page);
HeaderNotes DecodeFileEntryHeader(platform::ByteView fields, tagRZMFileEntry& entry);
HeaderNotes DecodeImageHeader(platform::ByteView fields, tagRZMImage& image);
HeaderNotes DecodeDrawingHeader(platform::ByteView fields, tagRZMDrawing& drawing);
HeaderNotes DecodeInfoHeader(platform::ByteView fields, tagRZMInfoBlock& info,
                             InfoLegacyFields& legacy);
HeaderNotes DecodeCompanyHeader(platform::ByteView fields, tagRZMCompany& company);

} // namespace rzm
