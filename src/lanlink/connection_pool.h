// The threads that serve one connection each, up to a limit in all and a smaller one for each peer,
// and that end when told to.
#pragma once

#include "lanlink/job_limits.h"
#include "lanlink/peer_log.h"
#include "platform/tcp.h"

#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lanlink {

class ConnectionPool {
public:
    using Serve = std::function<void(platform::TcpSocket&)>;

    /// Whether a connection whose peer has closed its side has only to store what came, and so
    /// ends by itself.
    enum class PeerClose { Ends, Waits };

    /// `what` names the server in the log, which `log` keeps.
    ConnectionPool(std::size_t limit, std::size_t perPeer, PeerLog& log, std::string what,
                   PeerClose peerClose)
        : limit_(limit), perPeer_(perPeer), log_(log), what_(std::move(what)), peerClose_(peerClose)
    {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() { StopAll(); }

    /// Serves the connection from `peer` on a thread of its own. A peer that holds its share
    /// already loses its oldest connection to it, so that no peer locks the others out. When all
    /// are taken, a peer that holds none always makes room: of the peers that hold the most, the
    /// connection that has sent the fewest bytes a second of late is closed, so that a transfer at
    /// the speed of the LAN never gives way to a trickle, nor a steady slow one to a burst that
    /// trickles since (see TakePaceSamples); of two equally slow, the one slower since it opened
    /// goes. A peer that holds some
    /// makes room only from a peer that holds at least two more: the connection that has sent
    /// nothing for longest is closed. False, and the connection is closed, when no room can be
    /// made or the pool has stopped. Each connection closed for want of room is logged with its
    /// peer. A connection that is finishing, having given its answer or, where the peer's close
    /// ends it, having been closed by its peer, ends by itself: it counts as no peer's, takes no
    /// place of those served and is never closed to make room, so that a peer that asks again the
    /// moment it has its answer is a newcomer, and a file whose last bytes are still being stored
    /// is never cut short. While as many connections are ending as may be served, a newcomer is
    /// closed unserved.
    bool Start(platform::TcpSocket socket, const std::string& peer, Serve serve);

    /// The connection served on `socket` has given its answer and only ends now.
    void Finishing(const platform::TcpSocket& socket);

    /// Whether the connection served on `socket` was closed to make room.
    [[nodiscard]] bool ClosedForRoom(const platform::TcpSocket& socket);

    /// Notes what each connection has received so far, at most once every PaceSampleEvery: a
    /// connection's pace, when room is made, is what it received since the newest note at least
    /// PaceSpan old, or since it opened while it is younger. Called at least that often while
    /// connections are served.
    void TakePaceSamples();

    /// Ends every connection and waits for its thread.
    void StopAll();

private:
    struct PaceSample {
        std::chrono::steady_clock::time_point when;
        std::uint64_t bytes = 0;
    };
    struct Connection {
        Connection(platform::TcpSocket accepted, std::string peer)
            : socket(std::move(accepted)), peer(std::move(peer))
        {}
        /// Closed as soon as it has been served, under the pool's lock.
        std::optional<platform::TcpSocket> socket;
        std::string peer;
        std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
        /// Oldest first; the first is the newest at least PaceSpan old, or the opening.
        std::deque<PaceSample> paces{{opened, 0}};
        std::thread thread;
        bool done = false;
        bool ending = false;    ///< Shut down to make room, and about to be done.
        bool finishing = false; ///< Has given its answer.
    };

    void ReapFinished();
    /// Being served for its peer: neither ending nor finishing.
    [[nodiscard]] bool Serving(const Connection& connection) const;
    /// Ends the oldest connections of `peer` until it holds fewer than its share.
    void KeepWithinShare(const std::string& peer);
    /// Ends a connection of another peer for `peer`, as Start says; false when none may go.
    bool MakeRoomWhenFull(const std::string& peer);
    /// The slowest connection of the peers that hold `most`, by the bytes a second that they have
    /// sent of late, then since they opened; none when there is none.
    Connection* Slowest(const std::map<std::string, std::size_t>& held, std::size_t most) const;
    /// Shuts a connection down; its thread ends it.
    void End(Connection& connection, std::string_view why);
    [[nodiscard]] std::size_t Held(const std::string& peer) const;

    std::size_t limit_;
    std::size_t perPeer_;
    PeerLog& log_;
    std::string what_;
    PeerClose peerClose_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    bool stopped_ = false;
};

} // namespace lanlink
