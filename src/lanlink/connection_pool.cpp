#include "lanlink/connection_pool.h"

#include "lanlink/job_limits.h"
#include "platform/error.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <ranges>

namespace lanlink {

bool ConnectionPool::Start(platform::TcpSocket socket, const std::string& peer, Serve serve)
{
    const std::scoped_lock lock(mutex_);
    ReapFinished();
    if (stopped_)
        return false;
    KeepWithinShare(peer);
    // A connection that is finishing ends by itself in a moment: it takes no place of those
    // served. As many may be finishing as may be served.
    std::size_t serving = 0;
    std::size_t finishing = 0;
    for (const auto& connection : connections_) {
        if (Serving(*connection))
            ++serving;
        else if (!connection->ending)
            ++finishing;
    }
    if (finishing >= limit_ || (serving >= limit_ && !MakeRoomWhenFull(peer))) {
        log_.Info(peer,
                  fmt::format("a connection to the {} was closed unserved, all being taken", what_),
                  fmt::format("A connection from {} to the {} was closed unserved: all {} that "
                              "it serves at once are taken, by peers that hold no more than this "
                              "one.",
                              peer, what_, limit_));
        return false;
    }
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

void ConnectionPool::Finishing(const platform::TcpSocket& socket)
{
    const std::scoped_lock lock(mutex_);
    for (const auto& connection : connections_) {
        if (connection->socket && &*connection->socket == &socket)
            connection->finishing = true;
    }
}

bool ConnectionPool::ClosedForRoom(const platform::TcpSocket& socket)
{
    const std::scoped_lock lock(mutex_);
    return std::ranges::any_of(connections_, [&](const auto& connection) {
        return connection->ending && connection->socket && &*connection->socket == &socket;
    });
}

bool ConnectionPool::Serving(const Connection& connection) const
{
    if (connection.ending || connection.done || connection.finishing || !connection.socket)
        return false;
    return peerClose_ == PeerClose::Waits || !connection.socket->PeerHasFinished();
}

std::size_t ConnectionPool::Held(const std::string& peer) const
{
    return static_cast<std::size_t>(
        std::ranges::count_if(connections_, [&](const auto& connection) {
            return Serving(*connection) && connection->peer == peer;
        }));
}

void ConnectionPool::End(Connection& connection, std::string_view why)
{
    connection.ending = true;
    // A reset, so that the peer never takes what it sent for received whole.
    if (connection.socket)
        connection.socket->Reset();
    log_.Info(connection.peer, fmt::format("a connection to the {} was closed to make room", what_),
              fmt::format("A connection from {} to the {} was closed to make room: {}.",
                          connection.peer, what_, why));
}

void ConnectionPool::KeepWithinShare(const std::string& peer)
{
    std::size_t held = Held(peer);
    for (auto& connection : connections_) {
        if (held < perPeer_)
            break;
        if (!Serving(*connection) || connection->peer != peer)
            continue;
        End(*connection,
            fmt::format("its peer opened more than the {} it may hold at once", perPeer_));
        --held;
    }
}

ConnectionPool::Connection* ConnectionPool::Slowest(const std::map<std::string, std::size_t>& held,
                                                    std::size_t most) const
{
    // A pace is the bytes a second since the connection's oldest sample, the newest at least
    // PaceSpan old or its opening, over at least the grace: a connection younger than the grace
    // is judged by its bytes over the grace. Sparing the young outright would let a crowd that
    // opens anew every moment single out a long transfer, however fast.
    const auto now = std::chrono::steady_clock::now();
    const auto pace = [&](std::uint64_t bytes, std::chrono::steady_clock::time_point since) {
        const double seconds =
            std::chrono::duration<double>(
                std::max<std::chrono::steady_clock::duration>(now - since, PaceGrace))
                .count();
        return static_cast<double>(bytes) / seconds;
    };
    Connection* slowest = nullptr;
    std::pair<double, double> lowest;
    for (const auto& connection : connections_) {
        if (!Serving(*connection) || held.at(connection->peer) != most)
            continue;
        const std::uint64_t bytes = connection->socket->BytesReceived().value_or(0);
        const PaceSample& since = connection->paces.front();
        const std::pair rates{pace(bytes - std::min(bytes, since.bytes), since.when),
                              pace(bytes, connection->opened)};
        if (!slowest || rates < lowest) {
            slowest = connection.get();
            lowest = rates;
        }
    }
    return slowest;
}

void ConnectionPool::TakePaceSamples()
{
    const std::scoped_lock lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    for (const auto& connection : connections_) {
        auto& paces = connection->paces;
        if (!Serving(*connection) || now - paces.back().when < PaceSampleEvery)
            continue;
        paces.push_back({now, connection->socket->BytesReceived().value_or(0)});
        while (paces.size() > 1 && now - paces[1].when >= PaceSpan)
            paces.pop_front();
    }
}

bool ConnectionPool::MakeRoomWhenFull(const std::string& peer)
{
    std::map<std::string, std::size_t> held;
    for (const auto& connection : connections_) {
        if (Serving(*connection))
            ++held[connection->peer];
    }
    if (held.empty())
        return false; // a pool that serves none
    const std::size_t newcomer = held[peer];
    if (newcomer == 0) {
        const std::size_t most = std::ranges::max(held | std::views::values);
        Connection* slowest = Slowest(held, most);
        if (!slowest)
            return false;
        const auto now = std::chrono::steady_clock::now();
        const auto secondsSince = [&](std::chrono::steady_clock::time_point when) {
            return std::chrono::duration_cast<std::chrono::seconds>(now - when).count();
        };
        const std::uint64_t bytes = slowest->socket->BytesReceived().value_or(0);
        const PaceSample& since = slowest->paces.front();
        End(*slowest,
            fmt::format("all {} connections were taken, this peer held {} of them, and {}, which "
                        "held none, asked for one; of the peers that held the most, this one had "
                        "sent the fewest bytes a second of late: {} bytes in its last {} s, {} "
                        "in {} s since it opened",
                        limit_, most, peer, bytes - std::min(bytes, since.bytes),
                        secondsSince(since.when), bytes, secondsSince(slowest->opened)));
        return true;
    }
    // Otherwise only a peer that would still hold more than the newcomer gives way, so that two
    // peers of equal share never close each other's connections in turn.
    Connection* idlest = nullptr;
    std::chrono::milliseconds longest{-1};
    for (const auto& connection : connections_) {
        if (!Serving(*connection) || held[connection->peer] < newcomer + 2)
            continue;
        const auto since =
            connection->socket->SinceDataReceived().value_or(std::chrono::milliseconds::zero());
        if (since > longest) {
            longest = since;
            idlest = connection.get();
        }
    }
    if (!idlest)
        return false;
    End(*idlest, fmt::format("all {} connections were taken, this peer held {} of them, and "
                             "{}, which held {}, asked for one; it had sent nothing for {} s",
                             limit_, held[idlest->peer], peer, newcomer,
                             std::chrono::duration_cast<std::chrono::seconds>(longest).count()));
    return true;
}

void ConnectionPool::StopAll()
{
    std::list<std::unique_ptr<Connection>> ending;
    {
        const std::scoped_lock lock(mutex_);
        stopped_ = true;
        // Cut off with a reset, so that no peer takes a file cut short for received whole. A
        // connection whose peer's close ends it and came has all that it is to store, and ends
        // by itself.
        for (const auto& connection : connections_) {
            const bool storing = peerClose_ == PeerClose::Ends && !connection->ending &&
                                 connection->socket && connection->socket->PeerHasFinished();
            if (connection->socket && !storing)
                connection->socket->Reset();
        }
        ending.swap(connections_);
    }
    for (const auto& connection : ending)
        connection->thread.join();
}

} // namespace lanlink
