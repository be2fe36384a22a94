// The progress of an upload: a sink on the session's events that shows it and stops the transfer
// once the user cancels.
#pragma once

#include "platform/progress.h"
#include "qlnsclient/interfaces.h"

#include <memory>

namespace netpublish {

/// Advises a sink on the session for as long as it lives; without progress, or on a session
/// without the events, the transfer runs unwatched.
class UploadSinkAdvice {
public:
    UploadSinkAdvice(const platform::Ptr<qlnsclient::IQLNSSession2>& session,
                     platform::Progress* progress);
    ~UploadSinkAdvice();
    UploadSinkAdvice(const UploadSinkAdvice&) = delete;
    UploadSinkAdvice& operator=(const UploadSinkAdvice&) = delete;

    /// The user stopped the transfer.
    bool Cancelled() const { return *cancelled_; }

private:
    std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
    platform::Ptr<qlnsclient::IConnectionPoint> point_;
    std::uint32_t cookie_ = 0;
};

} // namespace netpublish
