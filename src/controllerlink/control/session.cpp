#include "controllerlink/control/session.h"

#include "controllerlink/settings.h"
#include "platform/text.h"

#include <thread>

namespace controllerlink {

bool Session::Open(const std::u16string& host)
{
    log_.OpenJvxLogFile();
    log_.Print("--------- New Connection -------\n\nCalling JvxInit()\n ");
    library_ = ClientLibrary::Bind();
    if (!library_)
        return false;
    int result = EndCall(Jvx().JvxInit());
    if (result != JVX_OK && result != JVX_EEXISTS)
        return false;
    initialised_ |= result == JVX_OK;

    log_.Print("\nCalling JvxConnect() \n\tInput \n");
    log_.Field("HostName", platform::FromUtf16(host));
    log_.Field("Description", "Quorrel");
    int connection = NoHandle;
    result = Jvx().JvxConnect(&connection, host.c_str(), u"Quorrel", 0);
    log_.Print("\tOutput \n");
    log_.Field("connid\t", connection);
    connected_ = EndCall(result) == JVX_OK;
    if (connected_)
        connection_ = connection;
    return connected_;
}

bool Session::Test()
{
    if (!connected_)
        return false;
    BeginConnectionCall("JvxConnIdInfoInt");
    log_.Field("attrid\t", "JVX_CONN_TEST");
    int listening = JVX_FALSE;
    const int result = Jvx().JvxConnIdInfoInt(connection_, JVX_CONN_TEST, &listening);
    log_.Output();
    log_.Field("Result\t", listening);
    connected_ = EndCall(result) == JVX_OK && listening == JVX_TRUE;
    return connected_;
}

bool Session::Login(const std::u16string& user, const std::u16string& password)
{
    if (!Test())
        return false;
    BeginConnectionCall("JvxLogin");
    // The log's format has these lines; the account itself stays out of it.
    log_.Field("User Name", 0);
    log_.Field("Password", 0);
    const int result = Jvx().JvxLogin(&session_, connection_, user.c_str(), password.c_str());
    log_.Output();
    log_.Field("sessionid", session_);
    loggedIn_ |= EndCall(result) == JVX_OK;
    return result == JVX_OK;
}

bool Session::Logout()
{
    if (!Test())
        return false;
    log_.Print("Calling JvxLogout()\n\tInput\n");
    log_.Field("sessionid", session_);
    if (EndCall(Jvx().JvxLogout(session_)) != JVX_OK)
        return false;
    loggedIn_ = false;
    return true;
}

bool Session::Close()
{
    bool closed = true;
    if (library_) {
        if (std::exchange(loggedIn_, false))
            closed &= Jvx().JvxLogout(session_) == JVX_OK;
        // The library keeps a lost connection, too, until it is told to let go.
        if (connection_ != NoHandle)
            closed &= Jvx().JvxDisconnect(connection_) == JVX_OK;
        if (std::exchange(initialised_, false))
            closed &= Jvx().JvxExit() == JVX_OK;
        log_.Print("--------- Close Connection -------\n");
    }
    log_.Close();
    library_.reset();
    connected_ = false;
    session_ = connection_ = NoHandle;
    delay_ = DefaultDelay;
    return closed;
}

std::optional<int> Session::ConnectionType()
{
    if (!Test())
        return std::nullopt;
    BeginConnectionCall("JvxConnIdInfoInt");
    log_.Print("\t\tAttrid\t : JVX_CONN_TYPE");
    int type = 0;
    const int result = Jvx().JvxConnIdInfoInt(connection_, JVX_CONN_TYPE, &type);
    log_.Output();
    log_.Field("Result\t", type);
    return EndCall(result) == JVX_OK ? std::optional(type) : std::nullopt;
}

std::optional<std::string> Session::ConnectionText(int attribute)
{
    if (!Test())
        return std::nullopt;
    BeginConnectionCall("JvxConnIdInfoStr");
    log_.Field("Attrid", attribute);
    char16_t units[jvx::TextCapacity] = {};
    const int result = Jvx().JvxConnIdInfoStr(connection_, attribute, units);
    const std::string text = platform::FromUtf16(units);
    log_.Output();
    log_.Field("Result\t", text);
    return EndCall(result) == JVX_OK ? std::optional(text) : std::nullopt;
}

void Session::BeginCall(std::string_view function, std::string_view headingEnd)
{
    log_.Print("\nCalling {}() {}\n\tInput\n", function, headingEnd);
    log_.Field("sessionid", session_);
}

void Session::BeginConnectionCall(std::string_view function)
{
    log_.Print("\nCalling {}() \n\tInput\n", function);
    log_.Field("connid\t", connection_);
}

int Session::EndCall(int result)
{
    log_.Print("\tReturn Result\t\t : {}\n", result);
    return lastResult_ = result;
}

void Session::ReadCallDelay()
{
    if (const auto delay = ControllerKey().ReadDword("JVXDelay"))
        delay_ = std::chrono::milliseconds(*delay);
}

void Session::Pause() const
{
    constexpr std::chrono::milliseconds NoPause(999);
    if (delay_ != NoPause)
        std::this_thread::sleep_for(delay_);
}

} // namespace controllerlink
