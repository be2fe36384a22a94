// A gzip-encoded reply body, inflated as it is read. zlib parses the gzip frame and checks its
// trailer, so that a damaged or cut reply fails instead of passing as data.
#pragma once

#include "qlnsclient/http_exchange.h"

#include <array>
#include <memory>

namespace qlnsclient {

class QlnsGzipReader final : public ByteSource {
public:
    explicit QlnsGzipReader(ByteSource& input);
    ~QlnsGzipReader() override;
    QlnsGzipReader(const QlnsGzipReader&) = delete;
    QlnsGzipReader& operator=(const QlnsGzipReader&) = delete;

    /// At least one byte, or 0 once the stream has ended and its trailer has checked.
    std::size_t ReadSome(platform::ByteSpan buffer) override;
    /// Fails unless the stream ends here with a good trailer.
    void Finish();

private:
    struct Stream;
    ByteSource& input_;
    std::unique_ptr<Stream> stream_;
    std::array<std::uint8_t, 16384> in_{};
    bool ended_ = false;
};

} // namespace qlnsclient
