#include "netpublish/upload_sink.h"

namespace netpublish {
namespace {

using platform::HRESULT;

class UploadProgressSink final : public platform::Object<qlnsclient::IQLNSSessionEvents> {
public:
    UploadProgressSink(platform::Progress* progress, std::shared_ptr<bool> cancelled)
        : progress_(progress), cancelled_(std::move(cancelled))
    {}

    HRESULT DataAvailable() override { return platform::S_OK; }
    /// A non-zero answer stops the transfer, which then fails.
    HRESULT Progress(std::int32_t current, std::int32_t total) override
    {
        const platform::ProgressState state{
            .itemDone = static_cast<std::uint64_t>(std::max(current, 0)),
            .itemSize = static_cast<std::uint64_t>(std::max(total, 0))};
        if (progress_->Report(state))
            return platform::S_OK;
        *cancelled_ = true;
        return platform::E_FAIL;
    }

private:
    platform::Progress* progress_;
    std::shared_ptr<bool> cancelled_;
};

} // namespace

UploadSinkAdvice::UploadSinkAdvice(const platform::Ptr<qlnsclient::IQLNSSession2>& session,
                                   platform::Progress* progress)
{
    if (!progress || !session)
        return;
    const auto container = session.As<qlnsclient::IConnectionPointContainer>();
    if (!container ||
        platform::Failed(
            container->FindConnectionPoint(qlnsclient::IQLNSSessionEvents::Iid, point_.Put())) ||
        !point_)
        return;
    const auto sink = platform::MakeObject<UploadProgressSink>(progress, cancelled_);
    if (platform::Failed(point_->Advise(sink.Get(), &cookie_)))
        point_.Reset();
}

UploadSinkAdvice::~UploadSinkAdvice()
{
    if (point_)
        (void)point_->Unadvise(cookie_);
}

} // namespace netpublish
