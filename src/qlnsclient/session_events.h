// The session's connection point: the sinks of its events, called one after the other.
#pragma once

#include "qlnsclient/interfaces.h"

#include <mutex>
#include <utility>
#include <vector>

namespace qlnsclient {

inline constexpr HRESULT CONNECT_E_NOCONNECTION = platform::MakeHResult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = platform::MakeHResult(0x80040202);

class SessionEvents final : public platform::Object<IConnectionPoint> {
public:
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;

    /// Each call every sink, outside the lock so that a sink may call the session, and give the
    /// first non-zero result, or 0.
    HRESULT NotifyDataAvailable();
    HRESULT NotifyProgress(std::int32_t current, std::int32_t total);

private:
    template <class Event>
    HRESULT Fire(Event&& event);

    std::mutex mutex_;
    std::uint32_t nextCookie_ = 1;
    std::vector<std::pair<std::uint32_t, platform::Ptr<IQLNSSessionEvents>>> sinks_;
};

} // namespace qlnsclient
