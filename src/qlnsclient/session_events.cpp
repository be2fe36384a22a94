#include "qlnsclient/session_events.h"

namespace qlnsclient {

using namespace platform::results;

HRESULT SessionEvents::Advise(IUnknown* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    void* events = nullptr;
    if (platform::Failed(sink->QueryInterface(IQLNSSessionEvents::Iid, &events)))
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, platform::Ptr<IQLNSSessionEvents>::Adopt(
                                     static_cast<IQLNSSessionEvents*>(events)));
    return S_OK;
}

HRESULT SessionEvents::Unadvise(std::uint32_t cookie)
{
    std::lock_guard lock(mutex_);
    const auto erased =
        std::erase_if(sinks_, [&](const auto& entry) { return entry.first == cookie; });
    return erased ? S_OK : CONNECT_E_NOCONNECTION;
}

template <class Event>
HRESULT SessionEvents::Fire(Event&& event)
{
    std::vector<platform::Ptr<IQLNSSessionEvents>> sinks;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : sinks_)
            sinks.push_back(entry.second);
    }
    HRESULT first = S_OK;
    for (const auto& sink : sinks) {
        const HRESULT result = event(*sink);
        if (first == S_OK)
            first = result;
    }
    return first;
}

HRESULT SessionEvents::NotifyDataAvailable()
{
    return Fire([](IQLNSSessionEvents& sink) { return sink.DataAvailable(); });
}

HRESULT SessionEvents::NotifyProgress(std::int32_t current, std::int32_t total)
{
    return Fire([&](IQLNSSessionEvents& sink) { return sink.Progress(current, total); });
}

} // namespace qlnsclient
