// The service through which other programs drive this one. It speaks the protocol; what a command
// does to a job or a pen set is handed in by whoever has those.
#pragma once

#include "platform/dde.h"
#include "shopfloor/shell/dde_command.h"

#include <functional>
#include <map>
#include <optional>
#include <span>

namespace shopfloor::shell {

class DdeService {
public:
    /// A handler that throws answers `Failed`, and the failure is logged.
    using Handler = std::function<DdeStatus(const DdeCommand&)>;
    using PokeHandler = std::function<void(std::span<const std::uint8_t> record)>;

    /// While `busy` holds, requests are refused with a negative acknowledgement.
    explicit DdeService(std::function<bool()> busy);

    /// A verb without a handler answers `Failed`.
    void On(DdeVerb verb, Handler handler);
    void OnPoke(const std::string& item, PokeHandler handler);

    /// For a handler: sends a record to the client whose command is running.
    void SendData(const std::string& item, std::vector<std::uint8_t> record) const;

    /// Tells the window that asked for it with "register", once.
    void SendJobCloseNotice();

    /// Requests are handled when this window is dispatched.
    platform::MessageWindow& Window() { return server_.Window(); }

private:
    struct JobCloseNotice {
        platform::WindowId window;
        platform::WindowMessage message;
    };

    bool Serve(platform::WindowId client, const std::function<void()>& request);
    void OnDDECommand(const std::string& text);
    void OnDdePoke(const platform::DdeItem& item);
    DdeStatus Run(const DdeCommand& command);
    void SendStatus(DdeStatus status) const;
    void Trace(const std::string& text) const;

    std::function<bool()> busy_;
    std::map<DdeVerb, Handler> handlers_;
    std::map<std::string, PokeHandler> pokeHandlers_;
    std::optional<JobCloseNotice> closeNotice_;
    platform::WindowId client_ = 0; ///< Not 0 while a request runs.
    bool debug_ = false;
    platform::DdeServer server_;
};

} // namespace shopfloor::shell
