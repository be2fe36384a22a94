#include "lanlink/connection_pool.h"

#include "platform/error.h"

namespace lanlink {

bool ConnectionPool::Start(platform::TcpSocket socket, Serve serve)
{
    const std::scoped_lock lock(mutex_);
    ReapFinished();
    if (stopped_ || connections_.size() >= limit_)
        return false;
    auto& connection = *connections_.emplace_back(std::make_unique<Connection>(std::move(socket)));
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
