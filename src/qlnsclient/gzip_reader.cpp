#include "qlnsclient/gzip_reader.h"

#include "qlnsclient/errors.h"
#include "qlnsclient/messages.h"

#include <zlib.h>

namespace qlnsclient {

namespace {
// 15 bits of window, plus 16: a gzip frame whose header and trailer zlib checks.
constexpr int GzipWindowBits = 15 + 16;
} // namespace

struct QlnsGzipReader::Stream {
    z_stream z{};
};

QlnsGzipReader::QlnsGzipReader(ByteSource& input)
    : input_(input), stream_(std::make_unique<Stream>())
{
    if (const int result = inflateInit2(&stream_->z, GzipWindowBits); result != Z_OK)
        ThrowZlib(result);
}

QlnsGzipReader::~QlnsGzipReader()
{
    inflateEnd(&stream_->z);
}

std::size_t QlnsGzipReader::ReadSome(platform::ByteSpan buffer)
{
    if (ended_ || buffer.empty())
        return 0;
    z_stream& z = stream_->z;
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(std::min<std::size_t>(buffer.size(), 1u << 30));
    const uInt room = z.avail_out;
    while (z.avail_out == room) {
        if (z.avail_in == 0) {
            const std::size_t n = input_.ReadSome(in_);
            if (n == 0)
                ThrowMessage(msg::ReadFailed); // the body ended inside the compressed stream
            z.next_in = in_.data();
            z.avail_in = static_cast<uInt>(n);
        }
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended_ = true;
            break;
        }
        if (result != Z_OK && result != Z_BUF_ERROR)
            ThrowZlib(result);
    }
    return room - z.avail_out;
}

void QlnsGzipReader::Finish()
{
    std::uint8_t extra = 0;
    if (!ended_ && ReadSome({&extra, 1}) != 0)
        ThrowMessage(msg::InvalidData);
}

} // namespace qlnsclient
