// The block cipher of secured documents: RC4 keyed with the 16 bytes of the MD5 digest of a key
// text. The key stream runs on across chunks until Reset, so that data written in several chunks
// is one stream.
#pragma once

#include "platform/bytes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rzm {

class Rc4 {
public:
    /// The key is the MD5 digest of the text's bytes, without a terminating zero.
    explicit Rc4(std::string_view keyText);

    /// Enciphers or deciphers in place; the two are the same.
    void Apply(platform::ByteSpan data);
    /// Starts the key stream again from its beginning.
    void Reset();

private:
    std::array<std::uint8_t, 16> key_{};
    std::array<std::uint8_t, 256> state_{};
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

/// The MD5 digest of a text.
std::array<std::uint8_t, 16> Md5Of(std::string_view text);

/// Enciphers or deciphers one chunk as a whole stream of its own.
void ApplyRc4(std::string_view keyText, platform::ByteSpan data);

} // namespace rzm
