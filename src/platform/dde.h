// The DDE transport: a client executes commands and pokes items, and the server answers with status
// codes and data items. It travels on window messages.
#pragma once

#include "platform/bytes.h"
#include "platform/message_window.h"

#include <string_view>

namespace platform {

struct DdeItem {
    std::string name;
    Bytes data; ///< The record alone, without flags and format.

    bool operator==(const DdeItem&) const = default;
};

class DdeServer {
public:
    /// Each gives false to leave the request unacknowledged, as when a modal dialog is open.
    struct Handlers {
        std::function<bool(WindowId client, const std::string& command)> execute;
        std::function<bool(WindowId client, const DdeItem& item)> poke;
    };

    /// Clients name the service and topic without regard to case.
    DdeServer(std::string_view service, std::string_view topic, Handlers handlers);

    /// The handlers run when this window is dispatched.
    MessageWindow& Window() { return window_; }

    /// What a handler sends reaches the client before the acknowledgement. A status travels as
    /// UserMessage with the code as second parameter. False when the client is gone.
    static bool SendStatus(WindowId client, int status);
    static bool SendData(WindowId client, const DdeItem& item);

private:
    std::int64_t Handle(const WindowMessage& message) const;

    Handlers handlers_;
    MessageWindow window_;
};

struct DdeReply {
    /// The server said yes or no. A request that it left waiting longer than the client would
    /// wait may still be done later: it must not be sent again.
    bool answered = false;
    /// Not answered, and the server is still there, with the request in its queue.
    bool waiting = false;
    bool acknowledged = false;
    std::vector<int> statuses;
    std::vector<DdeItem> items;
};

/// Needs no event loop. The server must be dispatched by another thread or process.
class DdeClient {
public:
    /// `otherMessages` gets what is sent to the client's window besides statuses and data.
    explicit DdeClient(MessageWindow::Handler otherMessages = {});

    /// False when nobody serves the topic.
    [[nodiscard]] bool Connect(std::string_view service, std::string_view topic);

    /// Not acknowledged when the server refused it, is gone or too slow.
    DdeReply Execute(std::string_view command,
                     std::chrono::milliseconds timeout = DefaultSendTimeout);
    DdeReply Poke(const DdeItem& item, std::chrono::milliseconds timeout = DefaultSendTimeout);

    MessageWindow& Window() { return window_; }

private:
    DdeReply Request(const WindowMessage& request, std::chrono::milliseconds timeout);
    std::int64_t Handle(const WindowMessage& message);

    MessageWindow::Handler otherMessages_;
    MessageWindow window_;
    WindowId server_ = 0;
    DdeReply reply_;
};

} // namespace platform
