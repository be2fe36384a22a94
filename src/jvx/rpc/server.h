#pragma once

#include "jvx/rpc/procedures.h"

#include <functional>
#include <thread>

namespace jvx::rpc {

/// Serves the controller's interface, each stream on a thread of its own, for as long as it lives.
class Server {
public:
    /// Returns the reply's values, or throws RpcError to answer with a fault. It is called on
    /// several threads at once.
    using Handler = std::function<Values(Procedure procedure, ValueReader& request)>;

    Server(platform::TcpListener listener, Handler handler);

    std::uint16_t Port() const { return listener_.Port(); }

private:
    void Accept(std::stop_token stop);
    void Serve(Channel& channel);
    Packet Answer(const Packet& request, const Syntax& interface);

    platform::TcpListener listener_;
    Handler handler_;
    std::jthread acceptor_;
};

} // namespace jvx::rpc
