// A print job on its way to a line printer daemon (RFC 1179).
#pragma once

#include "graphics/output/channel/channel.h"
#include "platform/error.h"
#include "platform/tcp.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace controllerlink {

struct LpdJob {
    std::string address; ///< A host name, or dotted.
    std::uint16_t port = 515;
    std::string queue = "KLV";
    int number = 0;
    std::string name = "PloviDesk job";
    /// 0: unknown. The data then ends when we close our side.
    std::uint64_t dataSize = 0;
};

/// A failure of the line, with the caption of the box that shows it.
class LpdError : public platform::Error {
public:
    LpdError(const char* text, const char* caption, int code = 0)
        : Error(text, code), caption_(caption)
    {}

    [[nodiscard]] const char* Caption() const { return caption_; }

private:
    const char* caption_;
};

/// Writes are queued for a thread of its own, so that rendering does not wait for the network.
///
/// The job is delivered when `Finish` has returned. In every other case, the death of the process
/// included, the line is reset: the daemon would take an orderly close for the end of the data.
class LpdConnection final : public graphics::Channel {
public:
    /// Connects, and announces the job. This and the others throw LpdError.
    explicit LpdConnection(const LpdJob& job);

    void Write(platform::ByteView bytes) override;
    void Finish() override;

private:
    void SendQueued(std::stop_token stop);
    /// With the lock held. Throws when a send has failed, or the time is up.
    void WaitUntilQueued(std::unique_lock<std::mutex>& lock, std::size_t atMost,
                         std::chrono::milliseconds limit);

    platform::TcpSocket socket_;
    bool sizeAnnounced_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<platform::Bytes> blocks_; ///< The first stays until it has been sent.
    std::optional<int> sendError_;
    std::jthread sender_;
};

/// Sends a whole file, announced with its size.
void SendFileByLpd(LpdJob job, const std::string& path);

/// The text for an `errno` of a socket call.
[[nodiscard]] const char* SocketErrorText(int error);

} // namespace controllerlink
