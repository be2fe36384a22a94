#include "platform/dde.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <utility>

namespace platform {
namespace {

// A request carries the client's window as its first parameter; the result of sending it is the
// acknowledgement.
constexpr std::uint32_t DataMessage = 0x3E5;
constexpr std::uint32_t PokeMessage = 0x3E7;
constexpr std::uint32_t ExecuteMessage = 0x3E8;

std::string ServerTitle(std::string_view service, std::string_view topic)
{
    return ToLower(fmt::format("dde|{}|{}", service, topic));
}

} // namespace

DdeServer::DdeServer(std::string_view service, std::string_view topic, Handlers handlers)
    : handlers_(std::move(handlers)),
      window_([this](const WindowMessage& message) { return Handle(message); }, 0,
              ServerTitle(service, topic))
{}

bool DdeServer::SendStatus(WindowId client, int status)
{
    return PostMessage(client, {.message = UserMessage, .lParam = status});
}

bool DdeServer::SendData(WindowId client, const DdeItem& item)
{
    return PostMessage(client, {.message = DataMessage, .text = item.name, .data = item.data});
}

std::int64_t DdeServer::Handle(const WindowMessage& message) const
{
    const auto client = static_cast<WindowId>(message.wParam);
    if (message.message == ExecuteMessage && handlers_.execute)
        return handlers_.execute(client, message.text);
    if (message.message == PokeMessage && handlers_.poke)
        return handlers_.poke(client, {message.text, message.data});
    return 0;
}

DdeClient::DdeClient(MessageWindow::Handler otherMessages)
    : otherMessages_(std::move(otherMessages)),
      window_([this](const WindowMessage& message) { return Handle(message); })
{}

bool DdeClient::Connect(std::string_view service, std::string_view topic)
{
    const std::vector<WindowInfo> windows = ListWindows();
    const auto server = std::ranges::find(windows, ServerTitle(service, topic), &WindowInfo::title);
    server_ = server == windows.end() ? 0 : server->id;
    return server_ != 0;
}

DdeReply DdeClient::Execute(std::string_view command, std::chrono::milliseconds timeout)
{
    return Request(
        {.message = ExecuteMessage, .wParam = window_.Id(), .text = std::string(command)}, timeout);
}

DdeReply DdeClient::Poke(const DdeItem& item, std::chrono::milliseconds timeout)
{
    return Request(
        {.message = PokeMessage, .wParam = window_.Id(), .text = item.name, .data = item.data},
        timeout);
}

DdeReply DdeClient::Request(const WindowMessage& request, std::chrono::milliseconds timeout)
{
    // Late answers to a request that was given up do not belong to this one.
    window_.Dispatch();
    reply_ = {};
    const auto answer = window_.Send(server_, request, timeout);
    reply_.answered = answer.has_value();
    reply_.waiting = !answer && IsWindow(server_);
    reply_.acknowledged = answer.value_or(0) != 0;
    window_.Dispatch();
    return std::exchange(reply_, {});
}

std::int64_t DdeClient::Handle(const WindowMessage& message)
{
    if (message.message == UserMessage)
        reply_.statuses.push_back(static_cast<int>(message.lParam));
    else if (message.message == DataMessage)
        reply_.items.push_back({message.text, message.data});
    else if (otherMessages_)
        return otherMessages_(message);
    return 0;
}

} // namespace platform
