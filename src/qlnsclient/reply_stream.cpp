#include "qlnsclient/reply_stream.h"

#include "qlnsclient/errors.h"

namespace qlnsclient {

using namespace platform::results;

HRESULT QlnsReplyStream::Read(void* buffer, std::uint32_t count, std::uint32_t* read)
{
    if (read)
        *read = 0;
    if (!buffer && count > 0)
        return E_POINTER;
    try {
        const std::size_t n = request_->ReadSome(
            {static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(count)});
        if (n == 0)
            request_->Drain(); // fails when the body was cut short
        if (read)
            *read = static_cast<std::uint32_t>(n);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace qlnsclient
