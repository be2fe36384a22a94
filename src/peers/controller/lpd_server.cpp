#include "peers/controller/lpd_server.h"

#include "platform/error.h"
#include "platform/text.h"

namespace peers {
namespace {

using namespace std::chrono_literals;

constexpr auto StopCheck = 50ms;
/// A sender may be rendering a long sheet.
constexpr auto SilenceLimit = 10min;

constexpr char ReceiveJob = 2;
constexpr char ReceiveControlFile = 2;
constexpr char ReceiveDataFile = 3;

/// Empty when the client has finished.
std::string ReadLine(platform::TcpSocket& client)
{
    constexpr std::size_t LongestLine = 2048;
    std::string line;
    std::uint8_t byte[1];
    while (line.size() < LongestLine && client.ReceiveExactly(byte)) {
        if (byte[0] == '\n')
            return line;
        line += static_cast<char>(byte[0]);
    }
    return {};
}

bool Acknowledge(platform::TcpSocket& client, bool accepted)
{
    client.Send(std::string(1, accepted ? 0 : 1));
    return accepted;
}

/// The size in a line that announces a file, once the line has been answered.
std::optional<std::uint64_t> TakeAnnouncement(platform::TcpSocket& client, char command)
{
    const std::string line = ReadLine(client);
    const std::int64_t size =
        line.starts_with(command)
            ? platform::ParseInteger(line.substr(1, line.find(' '))).value_or(-1)
            : -1;
    return Acknowledge(client, size >= 0) ? std::optional(size) : std::nullopt;
}

} // namespace

LpdServer::LpdServer(std::uint16_t port, Receiver receiver)
    : listener_(port), receiver_(std::move(receiver))
{
    thread_ = std::jthread([this](std::stop_token stop) {
        while (!stop.stop_requested()) {
            platform::Guarded([&] {
                if (auto client = listener_.Accept(StopCheck)) {
                    const std::stop_callback hangUp(stop, [&] { client->Shutdown(); });
                    Serve(*client);
                }
            });
        }
    });
}

void LpdServer::Serve(platform::TcpSocket& client)
{
    client.SetTimeout(SilenceLimit);
    const std::string command = ReadLine(client);
    if (command.empty() ||
        !Acknowledge(client, command[0] == ReceiveJob && fault_ != LpdFault::RefuseJob))
        return;
    LpdDelivery job;
    job.queue = command.substr(1);

    const auto controlSize = TakeAnnouncement(client, ReceiveControlFile);
    if (!controlSize)
        return;
    job.controlFile = ReadFile(client, *controlSize);
    Acknowledge(client, true);

    const auto dataSize = TakeAnnouncement(client, ReceiveDataFile);
    if (!dataSize)
        return;
    if (fault_ == LpdFault::DropLine) {
        client.ResetOnClose(client.WaitReadable(SilenceLimit));
        return;
    }
    job.announcedSize = *dataSize;
    job.data = ReadFile(client, *dataSize);
    Acknowledge(client, fault_ != LpdFault::RefuseData && platform::Guarded(false, [&] {
                            receiver_(job);
                            return true;
                        }));
}

std::string LpdServer::ReadFile(platform::TcpSocket& client, std::uint64_t size) const
{
    const bool slow = fault_ == LpdFault::Slow;
    platform::Bytes block(slow ? 16 << 10 : 256 << 10);
    std::string file;
    // A file of known size is followed by a zero byte.
    while (size == 0 || file.size() <= size) {
        const std::size_t wanted =
            size == 0 ? block.size()
                      : std::min<std::uint64_t>(block.size(), size + 1 - file.size());
        const std::size_t count = client.Receive(std::span(block).first(wanted));
        if (count == 0 && size == 0)
            return file;
        if (count == 0)
            throw platform::FormatError("A print job is cut short.");
        file += platform::AsText(std::span(block).first(count));
        if (slow)
            std::this_thread::sleep_for(1ms);
    }
    file.pop_back();
    return file;
}

} // namespace peers
