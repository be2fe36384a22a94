#include "platform/message_window.h"

#include "platform/files.h"
#include "platform/posix.h"
#include "platform/secrets.h"
#include "platform/text.h"
#include "platform/window_socket.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <atomic>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using posix::Deadline;

/// How soon a sender notices that the receiver has died.
constexpr auto LivenessCheckInterval = 100ms;

enum class Delivery : std::uint8_t { Posted, Sent };

Bytes Encode(Delivery delivery, const WindowMessage& message)
{
    return ByteWriter()
        .Write(delivery)
        .U32(message.message)
        .Write(message.wParam)
        .Write(message.lParam)
        .U64(message.text.size())
        .Put(message.text)
        .Put(message.data)
        .Release();
}

struct Arrival {
    WindowMessage message;
    std::string answerTo; ///< Empty for a posted message.
};

Arrival Decode(const WindowSocket::Datagram& datagram)
{
    ByteReader reader(datagram.content);
    Arrival arrival;
    if (reader.Read<Delivery>() == Delivery::Sent)
        arrival.answerTo = datagram.sender;
    arrival.message.message = reader.U32();
    arrival.message.wParam = reader.Read<std::int64_t>();
    arrival.message.lParam = reader.Read<std::int64_t>();
    arrival.message.text = AsText(reader.Take(reader.U64()));
    arrival.message.data = ToBytes(reader.Rest());
    return arrival;
}

// Random, so that an id left in a record does not name some later window.
WindowId BindToNewId(WindowSocket& socket)
{
    while (true) {
        Bytes bits(sizeof(WindowId));
        FillRandom(bits);
        const WindowId id = ByteReader(bits).U32() & std::numeric_limits<std::int32_t>::max();
        if (id != 0 && socket.Bind(WindowSocket::AddressOf(id)))
            return id;
    }
}

/// A window that can be found has a file here, named by its id, with its tag and title.
std::string ListingFolder()
{
    return posix::RunFolder("windows");
}

std::optional<WindowInfo> ReadListing(const FileInfo& file)
try {
    const auto id = static_cast<WindowId>(LeadingInteger(file.name));
    if (!IsWindow(id)) {
        RemoveFile(file.path);
        return std::nullopt;
    }
    const Bytes content = ReadFile(file.path);
    ByteReader reader(content);
    return WindowInfo{id, reader.U32(), std::string(AsText(reader.Rest()))};
} catch (const SystemError& error) {
    if (error.Code() != ENOENT)
        throw;
    return std::nullopt;
}

std::optional<std::int64_t> SendAndWait(WindowId window, const WindowMessage& message,
                                        std::chrono::milliseconds timeout, MessageWindow* own)
{
    const std::string address = WindowSocket::AddressOf(window);
    const WindowSocket socket;
    if (!socket.SendTo(address, Encode(Delivery::Sent, message)))
        return std::nullopt;

    const Deadline deadline(timeout);
    while (true) {
        pollfd watched[] = {{socket.NativeHandle(), POLLIN, 0},
                            {own ? own->ReadyDescriptor() : -1, POLLIN, 0}};
        ::poll(watched, std::size(watched),
               static_cast<int>(deadline.Within(LivenessCheckInterval).Left().count()));
        if (own)
            own->Dispatch();
        // Asked before looking for the answer: a window may answer and end at once.
        const bool givesUp = deadline.Passed() || !WindowSocket::IsBound(address);
        if (const auto answer = socket.Receive())
            return ByteReader(answer->content).Read<std::int64_t>();
        if (givesUp)
            return std::nullopt;
    }
}

} // namespace

/// A thread empties the socket into a queue. The kernel holds only a few datagrams, so without it
/// a busy owner would stall every sender.
class MessageWindow::Receiver {
public:
    Receiver(std::uint32_t tag, const std::string& title)
        : id_(BindToNewId(socket_)), ready_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (!ready_)
            posix::ThrowErrno("create", "a message queue");
        if (tag != 0 || !title.empty()) {
            listing_ = fmt::format("{}/{}", ListingFolder(), id_);
            ReplaceFile(listing_, ByteWriter().U32(tag).Put(title).View());
        }
        thread_ = std::thread([this] { Run(); });
    }

    ~Receiver()
    {
        if (!listing_.empty())
            RemoveFile(listing_);
        stopping_ = true;
        ::shutdown(socket_.NativeHandle(), SHUT_RD);
        thread_.join();
    }

    WindowId Id() const { return id_; }
    int ReadyDescriptor() const { return ready_.Get(); }

    std::optional<Arrival> Take()
    {
        const std::scoped_lock lock(mutex_);
        Collect();
        if (queue_.empty())
            return std::nullopt;
        Arrival first = std::move(queue_.front());
        queue_.pop_front();
        if (eventfd_t ignored; queue_.empty())
            ::eventfd_read(ready_.Get(), &ignored);
        return first;
    }

private:
    void Run()
    {
        while (!stopping_) {
            Guarded([&] {
                posix::WaitFor(socket_.NativeHandle(), POLLIN, Deadline::Never());
                const std::scoped_lock lock(mutex_);
                Collect();
            });
        }
    }

    // Take collects too, so that whatever was posted before a Dispatch is handled by it.
    void Collect()
    {
        while (const auto datagram = socket_.Receive()) {
            queue_.push_back(Decode(*datagram));
            ::eventfd_write(ready_.Get(), 1);
        }
    }

    WindowSocket socket_;
    WindowId id_;
    Descriptor ready_;
    std::string listing_;
    std::mutex mutex_;
    std::deque<Arrival> queue_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

MessageWindow::MessageWindow(Handler handler, std::uint32_t tag, const std::string& title)
    : handler_(std::move(handler)), receiver_(std::make_unique<Receiver>(tag, title))
{}

MessageWindow::~MessageWindow() = default;

WindowId MessageWindow::Id() const
{
    return receiver_->Id();
}

int MessageWindow::ReadyDescriptor() const
{
    return receiver_->ReadyDescriptor();
}

int MessageWindow::Dispatch(std::chrono::milliseconds timeout)
{
    posix::WaitFor(ReadyDescriptor(), POLLIN, Deadline(timeout));
    int handled = 0;
    while (const auto arrival = receiver_->Take()) {
        // An event loop cannot pass on an exception, and the sender must still get an answer.
        const auto result =
            Guarded(std::int64_t(0), [&] { return handler_ ? handler_(arrival->message) : 0; });
        if (!arrival->answerTo.empty())
            WindowSocket().SendTo(arrival->answerTo, ByteWriter().Write(result).View());
        ++handled;
    }
    return handled;
}

std::optional<std::int64_t> MessageWindow::Send(WindowId window, const WindowMessage& message,
                                                std::chrono::milliseconds timeout)
{
    return SendAndWait(window, message, timeout, this);
}

std::vector<WindowInfo> ListWindows()
{
    std::vector<FileInfo> files = ListFolder(ListingFolder());
    std::ranges::stable_sort(files, {}, &FileInfo::modified);
    std::vector<WindowInfo> windows;
    for (const FileInfo& file : files) {
        if (auto window = ReadListing(file))
            windows.push_back(std::move(*window));
    }
    return windows;
}

std::optional<WindowId> FindWindowByTag(std::uint32_t tag)
{
    for (const WindowInfo& window : ListWindows()) {
        if (window.tag == tag)
            return window.id;
    }
    return std::nullopt;
}

bool IsWindow(WindowId window)
{
    return WindowSocket::IsBound(WindowSocket::AddressOf(window));
}

bool PostMessage(WindowId window, const WindowMessage& message)
{
    return WindowSocket().SendTo(WindowSocket::AddressOf(window),
                                 Encode(Delivery::Posted, message));
}

std::optional<std::int64_t> SendMessage(WindowId window, const WindowMessage& message,
                                        std::chrono::milliseconds timeout)
{
    return SendAndWait(window, message, timeout, nullptr);
}

} // namespace platform
