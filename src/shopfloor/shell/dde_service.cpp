#include "shopfloor/shell/dde_service.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cstdlib>
#include <utility>

namespace shopfloor::shell {

DdeService::DdeService(std::function<bool()> busy)
    : busy_(std::move(busy)),
      server_(DdeServiceName, DdeTopic,
              {.execute =
                   [this](platform::WindowId client, const std::string& text) {
                       return Serve(client, [&] { OnDDECommand(text); });
                   },
               .poke =
                   [this](platform::WindowId client, const platform::DdeItem& item) {
                       return Serve(client, [&] { OnDdePoke(item); });
                   }})
{
    On(DdeVerb::Debug, [this](const DdeCommand&) {
        debug_ = true;
        return DdeStatus::Finished;
    });
    On(DdeVerb::Register, [this](const DdeCommand& command) {
        const auto number = [&](std::size_t index) {
            return platform::LeadingInteger(command.arguments[index]);
        };
        closeNotice_ = {static_cast<platform::WindowId>(number(0)),
                        {.message = static_cast<std::uint32_t>(number(1)), .wParam = number(2)}};
        return DdeStatus::Finished;
    });
    // Clients rely on the program ending here and now, with nothing saved and nothing asked.
    On(DdeVerb::Close, [this](const DdeCommand&) -> DdeStatus {
        SendStatus(DdeStatus::Closing);
        std::_Exit(EXIT_SUCCESS);
    });
    for (const DdeVerb accepted : {DdeVerb::Print8845, DdeVerb::SetDescription})
        On(accepted, [](const DdeCommand&) { return DdeStatus::Finished; });
}

void DdeService::On(DdeVerb verb, Handler handler)
{
    handlers_[verb] = std::move(handler);
}

void DdeService::OnPoke(const std::string& item, PokeHandler handler)
{
    pokeHandlers_[item] = std::move(handler);
}

void DdeService::SendData(const std::string& item, std::vector<std::uint8_t> record) const
{
    platform::DdeServer::SendData(client_, {item, std::move(record)});
}

void DdeService::SendJobCloseNotice()
{
    const auto notice = std::exchange(closeNotice_, std::nullopt);
    if (!notice || notice->window == 0)
        return;
    Trace(fmt::format("Sending to Window {}, Msg {}, wParam {}", notice->window,
                      notice->message.message, notice->message.wParam));
    platform::PostMessage(notice->window, notice->message);
}

bool DdeService::Serve(platform::WindowId client, const std::function<void()>& request)
{
    if (client_ != 0 || busy_())
        return false;
    client_ = client;
    platform::Guarded(request);
    client_ = 0;
    return true;
}

void DdeService::OnDDECommand(const std::string& text)
{
    SendStatus(DdeStatus::Received);
    Trace(text);
    if (!FindDdeVerb(text)) {
        if (const auto path = ParseShellOpen(text))
            Run({.verb = DdeVerb::OpenFile, .arguments = {*path}});
        return;
    }

    const auto command = ParseDdeCommand(text);
    if (!command) {
        SendStatus(DdeStatus::BadArguments);
        return;
    }
    std::vector<std::string> shown = command->arguments;
    shown.resize(3);
    Trace(fmt::format("Command {} argument {}, {}, {}\n", static_cast<int>(command->verb), shown[0],
                      shown[1], shown[2]));
    SendStatus(DdeStatus::Received);
    SendStatus(Run(*command));
}

void DdeService::OnDdePoke(const platform::DdeItem& item)
{
    if (const auto handler = pokeHandlers_.find(item.name); handler != pokeHandlers_.end())
        platform::Guarded([&] { handler->second(item.data); });
    SendStatus(DdeStatus::Finished);
}

DdeStatus DdeService::Run(const DdeCommand& command)
{
    const auto handler = handlers_.find(command.verb);
    if (handler == handlers_.end()) {
        platform::LogWarning(fmt::format("This station cannot serve the DDE command {}",
                                         FormatDdeCommand(command.verb, command.arguments[0])));
        return DdeStatus::Failed;
    }
    return platform::Guarded(DdeStatus::Failed, [&] { return handler->second(command); });
}

void DdeService::SendStatus(DdeStatus status) const
{
    platform::DdeServer::SendStatus(client_, static_cast<int>(status));
}

void DdeService::Trace(const std::string& text) const
{
    if (debug_)
        platform::Show({.message = text, .caption = "DDE"});
}

} // namespace shopfloor::shell
