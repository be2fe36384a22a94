// A request object: one exchange with the service whose fields the caller writes and reads
// itself. Each SessionInfo put starts a new exchange on that session info. The library's own
// failures come with error records; a bad argument or a failed allocation comes back bare.
#pragma once

#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/value_stream.h"

#include <memory>
#include <mutex>

namespace qlnsclient {

class Request : public platform::Object<IQLNSRequest, platform::ISupportErrorInfo> {
public:
    /// Gives nothing, as the request's callers expect.
    HRESULT get_SessionInfo(Variant*) override { return platform::S_OK; }
    HRESULT put_SessionInfo(const Variant& value) override;
    HRESULT ContentLength(std::int32_t length) override;
    HRESULT AddHeader(const char* header) override;
    HRESULT AddHeaderEx(const char* header, std::uint32_t flags, std::int32_t unused) override;
    HRESULT write(const char* buffer, std::int32_t count) override;
    HRESULT writeq(const char* buffer, std::int32_t count) override;
    HRESULT read(char* buffer, std::int32_t count) override;
    HRESULT Send() override;
    HRESULT EndRequest() override;

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    /// Runs a member on the exchange; without a session info there is none (E_UNEXPECTED).
    template <class Body>
    HRESULT OnStream(Body&& body)
    {
        std::lock_guard lock(mutex_);
        if (!stream_)
            return platform::E_UNEXPECTED;
        return RunMember(ComFailures::Bare, [&] {
            body(*stream_);
            return platform::S_OK;
        });
    }

    std::mutex mutex_;
    Ptr<platform::IDispatch> sessionInfo_;
    std::unique_ptr<QlnsValueStream> stream_;
};

} // namespace qlnsclient
