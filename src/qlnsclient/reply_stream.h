// The rest of a reply body, handed to the caller after the call has returned.
#pragma once

#include "qlnsclient/http_exchange.h"
#include "qlnsclient/interfaces.h"

#include <memory>

namespace qlnsclient {

class QlnsReplyStream final : public platform::Object<ISequentialStream> {
public:
    explicit QlnsReplyStream(std::unique_ptr<HttpExchange> request) : request_(std::move(request))
    {}

    /// Up to `count` bytes as they arrive; 0 bytes read marks the end. E_FAIL when the transfer
    /// fails or the body was cut short.
    HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* read) override;
    HRESULT Write(const void*, std::uint32_t, std::uint32_t*) override
    {
        return platform::E_NOTIMPL;
    }

private:
    std::unique_ptr<HttpExchange> request_;
};

} // namespace qlnsclient
