#include "jvx/client.h"

#include "jvx/account.h"
#include "jvx/keyed_semaphore.h"
#include "platform/text.h"

#include <thread>

namespace jvx {
namespace {

constexpr int TopologySemaphoreKey = 10042;
constexpr int LoginAttempts = 6;
constexpr std::chrono::milliseconds PauseWhenBusy(200);

template <class Call>
int ResultUnlessLost(Call call)
{
    try {
        return call().Result();
    } catch (const rpc::RpcError&) {
        return JVX_OK;
    }
}

} // namespace

int Client::Init()
{
    if (initialised_.exchange(true))
        return JVX_EEXISTS;
    setenv("DBG_STDERR", "off", 1);
    auto semaphore = sem_open(TopologySemaphoreKey, 1);
    const bool claimed = sem_claim(semaphore, ClaimMode::Wait) == 0;
    Topology();
    if (claimed)
        sem_release(semaphore);
    return JVX_OK;
}

void Client::Exit()
{
    initialised_ = false;
}

JvxDeviceTopology Client::Topology()
{
    const std::scoped_lock lock(mutex_);
    return topology_ ? *topology_ : topology_.emplace();
}

int Client::Connect(std::u16string_view host, std::u16string_view description)
{
    const auto connection = std::make_shared<JvxConnection>(host);
    const auto account = BuiltInAccount::Load();
    try {
        connection->Connect(nextConnection_++, description);
    } catch (const rpc::RpcError&) {
        throw Refusal{JVX_ECONNFAILED};
    }
    try {
        LoginOn(connection, platform::ToUtf16(account.user), platform::ToUtf16(account.password));
    } catch (...) {
        ResultUnlessLost(
            [&] { return connection->TryCall(Procedure::Disconnect, {connection->Id()}); });
        throw Refusal{JVX_ECONNFAILED};
    }
    const std::scoped_lock lock(mutex_);
    return connections_.emplace_back(connection)->Handle();
}

int Client::Login(int connectionId, std::u16string_view user, std::u16string_view password)
{
    auto connection = Connection(connectionId);
    if (!connection->AcceptsOtherAccounts()) {
        const auto account = BuiltInAccount::Load();
        Require(user == platform::ToUtf16(account.user) &&
                    password == platform::ToUtf16(account.password),
                JVX_EVERSION);
    }
    return LoginOn(std::move(connection), user, password);
}

int Client::LoginOn(std::shared_ptr<JvxConnection> connection, std::u16string_view user,
                    std::u16string_view password)
{
    const int handle = nextSession_++;
    const rpc::Values arguments = {connection->Id(), handle, Terminated(user),
                                   Terminated(password)};
    for (int attempt = 0; attempt < LoginAttempts; ++attempt) {
        try {
            auto reply = connection->Call(Procedure::Login, arguments);
            const auto context = reply.Context();
            const std::scoped_lock lock(mutex_);
            return sessions_
                .emplace_back(JvxSession{handle, reply.Integer(), std::move(connection), context})
                .handle;
        } catch (const rpc::RpcError& error) {
            if (error.GetStatus() != rpc::Status::ServerTooBusy)
                throw;
        }
    }
    std::this_thread::sleep_for(PauseWhenBusy);
    throw Refusal{JVX_ETOOMANYSESSIONS};
}

int Client::Logout(int session)
{
    return LogoutOf(Session(session));
}

int Client::LogoutOf(const JvxSession& session)
{
    {
        const std::scoped_lock lock(mutex_);
        std::erase_if(enumerations_,
                      [&](const JvxEnumeration& each) { return each.session == session.handle; });
        std::erase_if(sessions_,
                      [&](const JvxSession& each) { return each.handle == session.handle; });
    }
    return ResultUnlessLost([&] {
        return session.connection->ClosesContexts()
                   ? session.TryCall(Procedure::Logout, {session.context})
                   : session.TryCall(Procedure::OldLogout);
    });
}

int Client::Disconnect(int handle)
{
    const auto connection = Connection(handle);
    std::vector<JvxSession> sessions;
    {
        const std::scoped_lock lock(mutex_);
        std::erase(connections_, connection);
        sessions = sessions_;
    }
    for (const JvxSession& session : sessions) {
        if (session.connection == connection)
            LogoutOf(session);
    }
    return ResultUnlessLost(
        [&] { return connection->TryCall(Procedure::Disconnect, {connection->Id()}); });
}

std::shared_ptr<JvxConnection> Client::Connection(int handle)
{
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find(connections_, handle, &JvxConnection::Handle);
    Require(found != connections_.end(), JVX_ECONN);
    return *found;
}

JvxSession Client::Session(int handle)
{
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find(sessions_, handle, &JvxSession::handle);
    Require(found != sessions_.end(), JVX_ESESSIONID);
    return *found;
}

int Client::SessionHandle(const JvxConnection& connection, int id)
{
    const std::scoped_lock lock(mutex_);
    const auto found = std::ranges::find_if(sessions_, [&](const JvxSession& each) {
        return each.id == id && each.connection.get() == &connection;
    });
    return found != sessions_.end() ? found->handle : id;
}

int Client::AddEnumeration(int session, ResultSet rows)
{
    const std::scoped_lock lock(mutex_);
    return enumerations_.emplace_back(JvxEnumeration{session, nextEnumeration_++, std::move(rows)})
        .handle;
}

std::vector<Client::JvxEnumeration>::iterator Client::FindEnumeration(int handle)
{
    const auto found = std::ranges::find(enumerations_, handle, &JvxEnumeration::handle);
    Require(found != enumerations_.end(), JVX_EHANDLE);
    return found;
}

int Client::NextRow(int session, int handle, void* const* values, int* results, Missing missing)
{
    const std::scoped_lock lock(mutex_);
    JvxEnumeration& enumeration = *FindEnumeration(handle);
    if (enumeration.currentRow == enumeration.rows.Rows())
        return JVX_ENUMEND;
    Require(session == enumeration.session, JVX_ESESSIONID);
    return enumeration.rows.Deliver(enumeration.currentRow++, values, results, missing);
}

void Client::EndEnumeration(int session, int handle)
{
    Session(session);
    const std::scoped_lock lock(mutex_);
    enumerations_.erase(FindEnumeration(handle));
}

} // namespace jvx
