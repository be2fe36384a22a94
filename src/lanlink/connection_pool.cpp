#include "lanlink/connection_pool.h"

#include "platform/error.h"

#include <algorithm>

namespace lanlink {

bool ConnectionPool::Start(platform::TcpSocket socket, const std::string& peer, Serve serve)
{
    const std::scoped_lock lock(mutex_);
    ReapFinished();
    if (stopped_)
        return false;
    MakeRoomFor(peer);
    const auto serving = std::ranges::count_if(
        connections_, [](const auto& connection) { return !connection->ending; });
    if (static_cast<std::size_t>(serving) >= limit_)
        return false;
    auto& connection =
        *connections_.emplace_back(std::make_unique<Connection>(std::move(socket), peer));
    connection.thread = std::thread([this, &connection, serve = std::move(serve)] {
        platform::Guarded([&] { serve(*connection.socket); });
        const std::scoped_lock done(mutex_);
        connection.socket.reset();
        connection.done = true;
    });
    return true;
}

void ConnectionPool::ReapFinished()
{
    for (auto connection = connections_.begin(); connection != connections_.end();) {
        if ((*connection)->done) {
            (*connection)->thread.join();
            connection = connections_.erase(connection);
        } else {
            ++connection;
        }
    }
}

void ConnectionPool::MakeRoomFor(const std::string& peer)
{
    const auto serves = [&](const auto& connection) {
        return !connection->ending && !connection->done && connection->peer == peer;
    };
    auto held = static_cast<std::size_t>(std::ranges::count_if(connections_, serves));
    for (auto& connection : connections_) {
        if (held < perPeer_)
            break;
        if (!serves(connection))
            continue;
        connection->ending = true;
        if (connection->socket)
            connection->socket->Shutdown();
        --held;
    }
}

void ConnectionPool::StopAll()
{
    std::list<std::unique_ptr<Connection>> ending;
    {
        const std::scoped_lock lock(mutex_);
        stopped_ = true;
        for (const auto& connection : connections_) {
            if (connection->socket)
                connection->socket->Shutdown();
        }
        ending.swap(connections_);
    }
    for (const auto& connection : ending)
        connection->thread.join();
}

} // namespace lanlink
