#include "basekit/checksums.h"
#include "rzm/cipher/rc4.h"
#include "rzm/format/typed_headers.h"

namespace rzm {

platform::Bytes SealHeader(FieldWriter& fields, platform::ByteView extra, bool encipher,
                           const HeaderCipher& cipher)
{
    platform::Bytes stored = fields.Seal(extra);
    if (encipher && cipher.secured)
        ApplyRc4(cipher.passPhrase, stored);
    return stored;
}

std::optional<platform::Bytes> OpenHeader(platform::ByteView stored, bool decipher,
                                          const HeaderCipher& cipher)
{
    if (stored.size() < SealSize)
        return std::nullopt;
    platform::Bytes bytes = platform::ToBytes(stored);
    if (cipher.legacy) {
        bytes.resize(bytes.size() - SealSize);
        return bytes;
    }
    if (decipher && cipher.secured)
        ApplyRc4(cipher.passPhrase, bytes);
    const std::size_t fieldsEnd = bytes.size() - SealSize;
    platform::ByteReader seal(bytes, fieldsEnd);
    if (seal.U16() != EndTag)
        return std::nullopt;
    const std::uint32_t check = seal.U32();
    bytes.resize(fieldsEnd);
    if (check != basekit::Crc32(bytes))
        return std::nullopt;
    return bytes;
}

bool InfoLegacyFields::Any() const
{
    return Release || Account || Client || Project || Issue || Sheet || Description || Seed ||
           Discipline || CDSerialNum || Vault || PrintSequence;
}

} // namespace rzm
