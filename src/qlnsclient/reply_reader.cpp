#include "qlnsclient/reply_reader.h"

#include "platform/text.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/messages.h"

#include <algorithm>
#include <cstring>

namespace qlnsclient {

namespace {

// Texts and arrays are read in pieces of this size, so that a length that the server announces
// but never sends costs no memory.
constexpr std::size_t ReadPiece = 64 * 1024;

constexpr std::string_view ErrorMarker = "Error";

// A malformed error block; replaced by message 0x20001 where the block started.
struct MalformedBlock {};

std::int32_t CheckedLength(std::uint32_t raw)
{
    const auto length = static_cast<std::int32_t>(raw);
    if (length < 0 || length > MaxReplyField)
        ThrowMessage(msg::InvalidData);
    return length;
}

} // namespace

std::size_t MemorySource::ReadSome(platform::ByteSpan buffer)
{
    const std::size_t n = std::min(buffer.size(), bytes_.size());
    std::memcpy(buffer.data(), bytes_.data(), n);
    bytes_ = bytes_.subspan(n);
    return n;
}

std::size_t QlnsReplyReader::ReadSome(platform::ByteSpan buffer)
{
    if (!source_)
        ThrowMessage(msg::ReadFailed);
    return source_->ReadSome(buffer);
}

void QlnsReplyReader::ReadRaw(platform::ByteSpan buffer)
{
    while (!buffer.empty()) {
        const std::size_t n = ReadSome(buffer);
        if (n == 0)
            ThrowMessage(msg::ReadFailed);
        buffer = buffer.subspan(n);
    }
}

std::uint32_t QlnsReplyReader::ReadU32()
{
    std::uint8_t bytes[4];
    ReadRaw(bytes);
    return platform::ByteReader(bytes).U32();
}

void QlnsReplyReader::ReadStatus()
{
    std::uint8_t status = 0;
    ReadRaw({&status, 1});
    if (status == 0)
        return;
    if (inErrorBlock_)
        throw MalformedBlock{}; // error blocks do not nest
    ReadErrorBlock();
}

std::int32_t QlnsReplyReader::ReadInt32()
{
    ReadStatus();
    return static_cast<std::int32_t>(ReadU32());
}

platform::Bytes QlnsReplyReader::ReadBytes(std::size_t count)
{
    ReadStatus();
    platform::Bytes bytes(count);
    ReadRaw(bytes);
    return bytes;
}

double QlnsReplyReader::ReadDouble()
{
    const platform::Bytes bytes = ReadBytes(8);
    return platform::ByteReader(bytes).F64();
}

std::string QlnsReplyReader::ReadText(std::int32_t length)
{
    std::string text;
    for (std::size_t left = static_cast<std::size_t>(length); left > 0;) {
        const std::size_t piece = std::min(left, ReadPiece);
        const std::size_t at = text.size();
        text.resize(at + piece);
        ReadRaw({reinterpret_cast<std::uint8_t*>(text.data() + at), piece});
        left -= piece;
    }
    return text;
}

std::string QlnsReplyReader::ReadString()
{
    ReadStatus();
    const std::int32_t length = CheckedLength(ReadU32());
    ReadStatus();
    return platform::FromWindows1252(ReadText(length));
}

platform::Bytes QlnsReplyReader::ReadBlob()
{
    ReadStatus();
    const std::string bytes = ReadText(CheckedLength(ReadU32()));
    return platform::ToBytes(bytes);
}

void QlnsReplyReader::ReadErrorBlock()
{
    std::vector<QlnsErrorEntry> entries;
    inErrorBlock_ = true;
    try {
        std::uint8_t marker[5];
        ReadRaw(marker);
        if (std::memcmp(marker, ErrorMarker.data(), sizeof marker) != 0)
            throw MalformedBlock{};
        for (;;) {
            QlnsErrorEntry entry;
            entry.extra = ReadInt32();
            entry.code = ReadInt32();
            entry.source = ReadString();
            entry.description = ReadString();
            for (std::size_t at; (at = entry.description.find("\r\n")) != std::string::npos;)
                entry.description.replace(at, 2, " ");
            entry.helpFile = ReadString();
            entry.helpContext = ReadInt32();
            const bool last = ReadInt32() != 0;
            entries.push_back(std::move(entry));
            if (last)
                break;
            std::uint8_t between[6];
            ReadRaw(between);
        }
    } catch (...) {
        inErrorBlock_ = false;
        ThrowMessage(msg::CannotCommunicate);
    }
    inErrorBlock_ = false;
    throw cmnlib::exception(std::move(entries));
}

} // namespace qlnsclient
