#include "peers/controller/controller_service.h"

#include "platform/text.h"

namespace peers {
namespace {

using jvx::SettingsClass;
using jvx::rpc::Integers;
using jvx::rpc::Procedure;
using jvx::rpc::Values;

/// What one of a wait's time-out stands for.
constexpr std::chrono::milliseconds WaitUnit(50);
/// So that no client's wait holds up the end of the server.
constexpr int LongestWait = 20;
constexpr int LargestArray = 1 << 20;

std::string TextOf(jvx::rpc::ValueReader& request)
{
    return platform::FromUtf16(request.Text());
}

/// A count by which the client sizes an array of the reply.
std::size_t CapacityOf(jvx::rpc::ValueReader& request)
{
    const int capacity = request.Integer();
    if (capacity < 0 || capacity > LargestArray)
        throw jvx::rpc::RpcError(jvx::rpc::Status::BadStubData);
    return capacity;
}

void SkipIntegers(jvx::rpc::ValueReader& request, int count)
{
    while (count-- > 0)
        request.Integer();
}

} // namespace

void ControllerService::Change(const std::function<void(ControllerState&)>& edit)
{
    const std::scoped_lock lock(mutex_);
    edit(state_);
}

void ControllerService::Notify(controllerlink::Notification notification, int first, int second)
{
    const std::scoped_lock lock(mutex_);
    const int id = static_cast<int>(notification);
    for (const auto& [handle, session] : sessions_) {
        if (session.subscriptions.contains(id))
            connections_[session.connection].notifications.push_back(
                {handle, id, first, second, JVX_OK});
    }
    notified_.notify_all();
}

Values ControllerService::Answer(Procedure procedure, Request& request)
{
    std::unique_lock lock(mutex_);
    // Every procedure begins with the id of its connection or its session.
    const int id = request.Integer();
    const bool connected = connections_.contains(id);
    const Reply unknown = {JVX_ECONN};
    switch (procedure) {
    case Procedure::Connect: return Connect(request);
    case Procedure::Disconnect: return connected ? Disconnect(id) : unknown;
    case Procedure::Login: return connected ? Login(id, request) : unknown;
    case Procedure::ConnectionText: return connected ? ConnectionText(request) : unknown;
    case Procedure::WaitForNotification:
        return connected ? Wait(id, request.Integer(), lock) : unknown;
    case Procedure::ConnectionInteger:
        if (!connected)
            return unknown;
        return request.Integer() == JVX_CONN_TYPE ? Reply{connections_[id].kind, JVX_OK}
                                                  : Reply{JVX_EATTRID};
    default:
        return sessions_.contains(id) ? AnswerSession(procedure, id, request)
                                      : Reply{JVX_ESESSIONID};
    }
}

Values ControllerService::Connect(Request& request)
{
    constexpr int TextsBeforeKind = 4;
    for (int i = 0; i < TextsBeforeKind; ++i)
        request.Units();
    connections_[++lastHandle_] = {request.Integer()};
    return {lastHandle_, JVX_OK};
}

Values ControllerService::Disconnect(int connection)
{
    std::erase_if(sessions_,
                  [&](const auto& entry) { return entry.second.connection == connection; });
    connections_.erase(connection);
    return {JVX_OK};
}

Values ControllerService::Login(int connection, Request& request)
{
    if (state_.busyLogins > 0) {
        --state_.busyLogins;
        throw jvx::rpc::RpcError(jvx::rpc::Status::ServerTooBusy);
    }
    request.Integer();
    const auto account = state_.accounts.find(TextOf(request));
    if (account == state_.accounts.end())
        return {JVX_EUSER};
    if (account->second != TextOf(request))
        return {JVX_EPASS};
    sessions_[++lastHandle_] = {connection};
    return {jvx::rpc::ContextHandle{.id = platform::Guid::Generate()}, lastHandle_, JVX_OK};
}

Values ControllerService::ConnectionText(Request& request) const
{
    const bool known = request.Integer() == jvx::ServerVersionAttribute;
    std::u16string text = known ? platform::ToUtf16(state_.version) : u"";
    text.resize(CapacityOf(request));
    return {text, known ? JVX_OK : JVX_EATTRID};
}

Values ControllerService::Wait(int connection, int timeout, std::unique_lock<std::mutex>& lock)
{
    const auto arrived = [&] {
        const auto found = connections_.find(connection);
        return found != connections_.end() && !found->second.notifications.empty();
    };
    if (!notified_.wait_for(lock, WaitUnit * std::clamp(timeout, 0, LongestWait), arrived))
        return {JVX_ENUMEND};
    auto& waiting = connections_[connection].notifications;
    Reply reply = std::move(waiting.front());
    waiting.pop_front();
    return reply;
}

Values ControllerService::AnswerSession(Procedure procedure, int id, Request& request)
{
    Session& session = sessions_[id];
    switch (procedure) {
    case Procedure::OldLogout:
    case Procedure::Logout: sessions_.erase(id); return {JVX_OK};
    case Procedure::TestClientReady: return {JVX_OK};
    case Procedure::Subscribe: session.subscriptions.insert(request.Integer()); return {JVX_OK};
    case Procedure::Unsubscribe:
        return {session.subscriptions.erase(request.Integer()) ? JVX_OK : JVX_ENOTIFICATION};
    case Procedure::OldFetch:
    case Procedure::Fetch: return results_.Fetch(request.Integer());
    case Procedure::CountInstances: {
        const auto* table = Table(SettingsClass(request.Integer()));
        return table ? Reply{static_cast<int>(table->size()), JVX_OK} : Reply{JVX_ENOTSUP};
    }
    case Procedure::ReadSettings: return ReadSettings(request);
    case Procedure::ListInstances: return ListInstances(request);
    case Procedure::EnumerateJobs: request.Integer(); return Enumerate(JobRows(), request);
    case Procedure::JobAttributes: return ReadJob(request, false);
    case Procedure::SegmentAttributes: return ReadJob(request, true);
    case Procedure::EnumerateLocation: return Enumerate(ItemsOf(TextOf(request)), request);
    case Procedure::OpenData: return OpenData(session, request);
    case Procedure::ReadData: return ReadData(session, request);
    case Procedure::CloseData:
        return {session.unreadData.erase(request.Integer()) ? JVX_OK : JVX_EHANDLE};
    default: return {JVX_ENOTSUP};
    }
}

const std::map<int, Attributes>* ControllerService::Table(SettingsClass table) const
{
    return table == SettingsClass::Feeds     ? &state_.feeds
           : table == SettingsClass::Devices ? &state_.devices
                                             : nullptr;
}

Values ControllerService::ReadSettings(Request& request)
{
    const auto kind = SettingsClass(request.Integer());
    SkipIntegers(request, 3); // the count of key words, the stride, current or default
    const Integers integerIds = request.List();
    const Integers textIds = request.List();
    const auto* table = Table(kind);
    if (!table || (integerIds.empty() && textIds.empty()))
        return {table ? JVX_EPARAM : JVX_ENOTSUP};

    // A list that is not empty begins with the instance's key.
    const auto row = table->find(integerIds.empty() ? textIds.front() : integerIds.front());
    if (row == table->end())
        return {kind == SettingsClass::Feeds ? JVX_EFEED : JVX_EDEVICEID};
    const auto afterKey = [](std::span<const int> ids) { return ids.subspan(ids.empty() ? 0 : 1); };
    return results_.Keep({row->second}, afterKey(integerIds), afterKey(textIds));
}

Values ControllerService::ListInstances(Request& request) const
{
    const auto kind = SettingsClass(request.Integer());
    const int device = request.Integer();
    Integers entries;
    if (kind == SettingsClass::DeviceList) {
        for (const auto& [id, attributes] : state_.devices)
            entries.push_back(id);
    } else if (const auto codes = state_.conditions.find({kind, device});
               codes != state_.conditions.end()) {
        entries = codes->second;
    }
    const int count = static_cast<int>(entries.size());
    entries.resize(CapacityOf(request));
    return {entries, Integers(CapacityOf(request)), count, JVX_OK};
}

Values ControllerService::ReadJob(Request& request, bool segment)
{
    const auto job = state_.jobs.find(request.Integer());
    if (job == state_.jobs.end())
        return {JVX_EJOBID};
    const Attributes* row = &job->second.attributes;
    if (segment) {
        const int number = request.Integer();
        if (number < 1 || number > std::ssize(job->second.segments))
            return {JVX_ESEGMENTID};
        row = &job->second.segments[number - 1];
    }
    const Integers integerIds = request.List();
    return results_.Keep({*row}, integerIds, request.List());
}

Values ControllerService::Enumerate(const std::vector<Attributes>& rows, Request& request)
{
    const Integers integerIds = request.List();
    Reply reply = results_.Keep(rows, integerIds, request.List());
    reply.emplace(reply.begin(), static_cast<int>(rows.size()));
    return reply;
}

std::vector<Attributes> ControllerService::JobRows() const
{
    std::vector<Attributes> rows;
    for (const auto& [id, job] : state_.jobs)
        rows.push_back(job.attributes);
    return rows;
}

std::vector<Attributes> ControllerService::ItemsOf(const std::string& location) const
{
    std::vector<Attributes> rows;
    for (const auto& [path, content] : state_.dataItems) {
        if (path.starts_with(location + '/'))
            rows.push_back({{jvx::ItemNameAttribute, path.substr(location.size() + 1)}});
    }
    return rows;
}

Values ControllerService::OpenData(Session& session, Request& request)
{
    const auto item = state_.dataItems.find(TextOf(request));
    if (item == state_.dataItems.end())
        return {JVX_EPARAM};
    if (request.Integer() != JVX_OPEN_READ)
        return {JVX_EMODE};
    session.unreadData[++lastHandle_] = item->second;
    return {lastHandle_, JVX_OK};
}

Values ControllerService::ReadData(Session& session, Request& request)
{
    const auto item = session.unreadData.find(request.Integer());
    if (item == session.unreadData.end())
        return {JVX_EHANDLE};
    std::string& unread = item->second;
    platform::Bytes block(CapacityOf(request));
    const std::size_t count = std::min(block.size(), unread.size());
    std::copy_n(unread.begin(), count, block.begin());
    unread.erase(0, count);
    return {block, static_cast<int>(count), unread.empty() ? JVX_EEOF : JVX_OK};
}

} // namespace peers
