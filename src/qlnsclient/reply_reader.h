// The reply side of the body format: each field starts with a status byte, and a non-zero one is
// followed by the server's error block in place of the value. Every count that the server sends
// is checked before it is used, and memory grows only as the bytes arrive.
#pragma once

#include "platform/bytes.h"
#include "qlnsclient/http_exchange.h"

#include <cstdint>
#include <string>

namespace qlnsclient {

/// The largest text or byte array that a reply may hold in one field.
inline constexpr std::int32_t MaxReplyField = 64 * 1024 * 1024;

class QlnsReplyReader {
public:
    explicit QlnsReplyReader(ByteSource* source = nullptr) : source_(source) {}
    void SetSource(ByteSource* source) { source_ = source; }

    std::int32_t ReadInt32();
    /// A raw field of `count` bytes.
    platform::Bytes ReadBytes(std::size_t count);
    double ReadDouble();
    /// Texts arrive in the single-byte code page and are given back as UTF-8.
    std::string ReadString();
    platform::Bytes ReadBlob();
    /// Exactly `buffer.size()` bytes without a status byte; fewer fail with message 0x20002.
    void ReadRaw(platform::ByteSpan buffer);
    /// Up to `buffer.size()` bytes, 0 at the end of the reply.
    std::size_t ReadSome(platform::ByteSpan buffer);
    [[noreturn]] void ReadErrorBlock();

private:
    void ReadStatus();
    std::uint32_t ReadU32();
    std::string ReadText(std::int32_t length);

    ByteSource* source_;
    bool inErrorBlock_ = false;
};

/// A byte source over bytes in memory, for replies that were read already and for tests.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(platform::ByteView bytes) : bytes_(bytes) {}
    std::size_t ReadSome(platform::ByteSpan buffer) override;

private:
    platform::ByteView bytes_;
};

} // namespace qlnsclient
