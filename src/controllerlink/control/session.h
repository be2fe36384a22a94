// One connection to the controller and one login on it, through the client library.
#pragma once

#include "controllerlink/control/call_log.h"
#include "controllerlink/control/client_library.h"

#include <chrono>

namespace controllerlink {

/// It has no lock of its own: JVX_Control_Class guards it.
class Session {
public:
    /// Binds the library, initialises it and connects.
    bool Open(const std::u16string& host);
    /// Whether the controller still listens. Once it has not, the connection counts as lost.
    bool Test();
    bool Login(const std::u16string& user, const std::u16string& password);
    bool Logout();
    /// Takes every step that is due, and is false when any of them fails.
    bool Close();

    std::optional<int> ConnectionType();
    std::optional<std::string> ConnectionText(int attribute);

    bool IsBound() const { return library_.has_value(); }
    const ClientLibrary& Jvx() const { return *library_; }
    int Id() const { return session_; }
    int ConnectionId() const { return connection_; }
    int LastResult() const { return lastResult_; }

    CallLog& Log() { return log_; }
    /// Starts the log's block for a call that takes the session.
    void BeginCall(std::string_view function, std::string_view headingEnd = "");
    /// Ends the block. Keeps the result, and hands it back.
    int EndCall(int result);

    /// Takes "JVXDelay" from the registry.
    void ReadCallDelay();
    /// Gives the controller a rest after a call that fills a table.
    void Pause() const;

private:
    static constexpr std::chrono::milliseconds DefaultDelay{10};
    static constexpr int NoHandle = -1;

    void BeginConnectionCall(std::string_view function);

    CallLog log_;
    std::optional<ClientLibrary> library_;
    bool initialised_ = false;
    bool connected_ = false;
    bool loggedIn_ = false;
    int connection_ = NoHandle;
    int session_ = NoHandle;
    int lastResult_ = JVX_OK;
    std::chrono::milliseconds delay_ = DefaultDelay;
};

} // namespace controllerlink
