#include "jvx/jvx.h"

#include "jvx/client.h"
#include "jvx/code_names.h"
#include "jvx/settings.h"

#include <fmt/format.h>

using namespace jvx;
using rpc::Status;

namespace {

Client client;

/// Which failures of a remote call mean that the connection is lost.
enum class Lost { WhenUnreachable, AlsoInMidCall, Never };

/// Turns what `work` throws into a result code; work that returns nothing gives JVX_OK.
template <class Work>
int Run(Work work, Lost lost = Lost::WhenUnreachable)
{
    return platform::Guarded<int>(JVX_EFAIL, [&]() -> int {
        try {
            if constexpr (std::is_same_v<decltype(work()), int>)
                return work();
            else
                return work(), JVX_OK;
        } catch (const Refusal& refusal) {
            return refusal.code;
        } catch (const rpc::RpcError& error) {
            const Status status = error.GetStatus();
            const bool unreachable = status == Status::NotListening ||
                                     status == Status::ServerUnavailable ||
                                     status == Status::CallNotExecuted;
            const bool midCall = status == Status::CallFailed && lost == Lost::AlsoInMidCall;
            return lost != Lost::Never && (unreachable || midCall) ? JVX_ECONNLOST : JVX_EFAIL;
        } catch (const std::bad_alloc&) {
            return JVX_EMEM;
        }
    });
}

/// Arguments are checked before the session, which is looked up for the work.
template <class Work>
int On(int session, bool argumentsAreSound, Work work, Lost lost = Lost::WhenUnreachable)
{
    return argumentsAreSound ? Run([&] { return work(client.Session(session)); }, lost)
                             : JVX_EPARAM;
}

template <class Work>
int WithAttributes(int session, JVX_ATTRIBUTES, Work work)
{
    return Run([&] {
        const AttributeRequest request(count, ids, values, results);
        return work(client.Session(session), request);
    });
}

bool IsShort(const char16_t* text)
{
    return text && std::ssize(std::u16string_view(text)) < TextCapacity;
}

rpc::Value Sent(const char16_t* text)
{
    return Terminated(text ? text : u"");
}

const rpc::Value NoText = std::u16string();

int Call(int session, bool sound, Procedure procedure, rpc::Values arguments,
         Lost lost = Lost::WhenUnreachable)
{
    return On(
        session, sound, [&](const JvxSession& s) { s.Call(procedure, std::move(arguments)); },
        lost);
}

int GetInteger(int session, Procedure procedure, rpc::Values arguments, int* value,
               Lost lost = Lost::WhenUnreachable)
{
    return On(
        session, value,
        [&](const JvxSession& s) { *value = s.Call(procedure, std::move(arguments)).Integer(); },
        lost);
}

int GetText(int session, Procedure procedure, rpc::Values arguments, char16_t* text)
{
    arguments.emplace_back(TextCapacity);
    return On(session, text, [&](const JvxSession& s) {
        CopyText(s.Call(procedure, std::move(arguments)).Text(), text);
    });
}

int GetAttributes(int session, Procedure procedure, rpc::Values subject, JVX_ATTRIBUTES)
{
    return WithAttributes(session, count, ids, values, results,
                          [&](const JvxSession& s, const auto& request) {
                              return ReadAttributes(s, procedure, std::move(subject), request);
                          });
}

int StartEnumeration(int session, int* handle, Procedure procedure, rpc::Values subject, int count,
                     const int* ids)
{
    return On(session, handle && count > 0 && ids, [&](const JvxSession& s) {
        *handle = client.AddEnumeration(
            session, Enumerate(s, procedure, std::move(subject), RequireIds(count, ids)));
    });
}

int NextRow(int session, const int* handle, void* const* values, int* results, Missing missing)
{
    return handle && values && results
               ? Run([&] { return client.NextRow(session, *handle, values, results, missing); })
               : JVX_EPARAM;
}

int Table(int session, SettingsClass table, const rpc::Integers& keys, Access access,
          JVX_ATTRIBUTES)
{
    return WithAttributes(session, count, ids, values, results,
                          [&](const JvxSession& s, const auto& request) {
                              return AccessSettings(s, table, keys, access, request);
                          });
}

int Count(int session, SettingsClass table, int key, int* count)
{
    return On(session, count, [&](const JvxSession& s) { *count = CountInstances(s, table, key); });
}

int List(int session, SettingsClass table, int device, int* count, int* first,
         int* second = nullptr)
{
    return On(session, count && *count > 0 && first, [&](const JvxSession& s) {
        if (table != SettingsClass::DeviceList && table != SettingsClass::DeviceTypes)
            RequireDevice(s, device);
        const std::size_t capacity = *count;
        *count =
            ListInstances(s, table, device, {first, capacity}, {second, second ? capacity : 0});
    });
}

int FeedAttribute(int session, int feed, int attribute, void* value)
{
    return On(session, value, [&](const JvxSession& s) {
        return ReadSetting(s, SettingsClass::Feeds, {feed}, attribute, value).attribute;
    });
}

} // namespace

#define JVX_ALIAS(name, target)                                                                    \
    extern "C" SHOPFLOOR_API decltype(target) name __attribute__((alias(#target)))

int JvxInit()
{
    return Run([] { return client.Init(); });
}
int JvxExit()
{
    return Run([] { client.Exit(); });
}

const char* jvxerror(int code)
{
    thread_local char unknown[40];
    *fmt::format_to(unknown, "Unknown jvx error {}", code) = '\0';
    return NameOfControllerCode(code) ? NameOfControllerCode(code) : unknown;
}

const char* winerror(int code)
{
    thread_local char unknown[40];
    *fmt::format_to(unknown, "Unknown windows error {}", code) = '\0';
    return NameOfSystemCode(code) ? NameOfSystemCode(code) : unknown;
}

// Connections, sessions and notifications.

int JvxConnect(int* connection, const char16_t* host, const char16_t* description, int reserved)
{
    return Run([&] {
        Require(connection && IsShort(host) && IsShort(description) && reserved == 0);
        *connection = client.Connect(host, description);
    });
}

int JvxDisconnect(int connection)
{
    return Run([&] { return client.Disconnect(connection); });
}

int JvxLogin(int* session, int connection, const char16_t* user, const char16_t* password)
{
    return Run([&] {
        Require(session && IsShort(user) && IsShort(password));
        *session = client.Login(connection, user, password);
    });
}

int JvxLogout(int session)
{
    return Run([&] { return client.Logout(session); });
}

int JvxConnIdInfoInt(int connection, int attribute, int* value)
{
    return Run([&] {
        Require(value);
        const auto link = client.Connection(connection);
        if (attribute == JVX_CONN_TEST)
            *value = link->IsListening() ? JVX_TRUE : JVX_FALSE;
        else
            *value = link->Call(Procedure::ConnectionInteger, {link->Id(), attribute}).Integer();
    });
}

int JvxConnIdInfoStr(int connection, int attribute, char16_t* text)
{
    return Run([&] {
        Require(text);
        const auto link = client.Connection(connection);
        if (attribute == ClientVersionAttribute)
            CopyText(ClientVersion, text);
        else
            CopyText(
                link->Call(Procedure::ConnectionText, {link->Id(), attribute, TextCapacity}).Text(),
                text);
    });
}

int JvxSessIdInfoInt(int session, int attribute, int* value)
{
    enum { ConnectionOfSession = 441, KindOfSession = 9100, ClientSession = 9110 };
    if (attribute != ConnectionOfSession && attribute != KindOfSession)
        return GetInteger(session, Procedure::SessionInteger, {attribute}, value);
    return On(session, value, [&](const JvxSession& s) {
        *value = attribute == KindOfSession ? int{ClientSession} : s.connection->Handle();
    });
}

int JvxSessIdInfoStr(int session, int attribute, char16_t* text)
{
    return GetText(session, Procedure::SessionText, {attribute}, text);
}
int JvxSessIdInfo(int session, JVX_ATTRIBUTES)
{
    return GetAttributes(session, Procedure::SessionAttributes, {}, count, ids, values, results);
}
int JvxNotificationSubscribe(int session, int notification)
{
    return Call(session, true, Procedure::Subscribe, {notification});
}
int JvxNotificationUnSubscribe(int session, int notification)
{
    return Call(session, true, Procedure::Unsubscribe, {notification});
}
int Jvx_TestClientReady(int session)
{
    return Call(session, true, Procedure::TestClientReady, {});
}

int JvxNotificationWait(int connection, int timeout, int* session, int* notification, int* first,
                        int* second)
{
    const auto wait = [&] {
        Require(session && notification && first && second);
        const auto link = client.Connection(connection);
        const auto arrived = link->WaitForNotification(timeout);
        *session = client.SessionHandle(*link, arrived.session);
        *notification = arrived.id;
        *first = arrived.first;
        *second = arrived.second;
    };
    return Run(wait, Lost::AlsoInMidCall);
}

// Enumerations.

int JvxJobEnumStart(int session, int* handle, int selector, int count, const int* ids)
{
    return StartEnumeration(session, handle, Procedure::EnumerateJobs, {selector}, count, ids);
}
int JvxJobSegmentEnumStart(int session, int* handle, int job, int count, const int* ids)
{
    return StartEnumeration(session, handle, Procedure::EnumerateSegments, {job}, count, ids);
}
int JvxNetworkEnumStart(int session, int* handle, int selector, int count, const int* ids)
{
    return StartEnumeration(session, handle, Procedure::EnumerateNetwork, {selector}, count, ids);
}
int JvxUserEnumStart(int session, int* handle, int count, const int* ids)
{
    return StartEnumeration(session, handle, Procedure::EnumerateUsers, {}, count, ids);
}
int JvxDataEnumStart(int session, int* handle, const char16_t* path, int count, const int* ids)
{
    return path ? StartEnumeration(session, handle, Procedure::EnumerateLocation, {Sent(path)},
                                   count, ids)
                : JVX_EPARAM;
}
int JvxJobEnumNextElement(int session, const int* handle, void* const* values, int* results)
{
    return NextRow(session, handle, values, results, Missing::IsFine);
}
int JvxUserEnumNextElement(int session, const int* handle, void* const* values, int* results)
{
    return NextRow(session, handle, values, results, Missing::Fails);
}
int JvxDataEnumNext(int session, int handle, void* const* values, int* results)
{
    return NextRow(session, handle ? &handle : nullptr, values, results, Missing::IsFine);
}
int JvxDataEnumEnd(int session, int handle)
{
    return Run([&] { client.EndEnumeration(session, handle); });
}

JVX_ALIAS(JvxJobSegmentEnumNext, JvxJobEnumNextElement);
JVX_ALIAS(JvxNetworkEnumNextElement, JvxUserEnumNextElement);
JVX_ALIAS(JvxJobEnumEnd, JvxDataEnumEnd);
JVX_ALIAS(JvxJobSegmentEnumEnd, JvxDataEnumEnd);
JVX_ALIAS(JvxNetworkEnumEnd, JvxDataEnumEnd);
JVX_ALIAS(JvxUserEnumEnd, JvxDataEnumEnd);

// Jobs and users.

int JvxJobGetInfo(int session, int job, JVX_ATTRIBUTES)
{
    return GetAttributes(session, Procedure::JobAttributes, {job}, count, ids, values, results);
}
int JvxJobGetInfoInt(int session, int job, int attribute, int* value)
{
    return GetInteger(session, Procedure::JobInteger, {job, attribute}, value);
}
int JvxJobGetInfoStr(int session, int job, int attribute, char16_t* text)
{
    return GetText(session, Procedure::JobText, {job, attribute}, text);
}
int JvxJobSegmentGetInfo(int session, int job, int segment, JVX_ATTRIBUTES)
{
    return GetAttributes(session, Procedure::SegmentAttributes, {job, segment}, count, ids, values,
                         results);
}

int JvxJobSetInfo(int session, int job, JVX_ATTRIBUTES)
{
    return WithAttributes(session, count, ids, values, results,
                          [&](const JvxSession& s, const auto& request) {
                              return SetJobAttributes(s, job, request);
                          });
}

int JvxJobSetInfoInt(int session, int job, int attribute, int value)
{
    return Call(session, true, Procedure::SetJobInteger, {job, attribute, value});
}
int JvxJobSetInfoStr(int session, int job, int attribute, const char16_t* text)
{
    return Call(session, IsShort(text), Procedure::SetJobText, {job, attribute, Sent(text)});
}
int JvxJobDelete(int session, int job, int reserved)
{
    return Call(session, reserved == 0, Procedure::DeleteJob, {job, NoText});
}
int JvxJobDeleteAll(int session, int selector, int reserved)
{
    return Call(session, reserved == 0, Procedure::DeleteAllJobs, {selector, NoText});
}
int JvxStartInternalJob(int session, int kind, int reserved)
{
    return Call(session, reserved == 0, Procedure::StartInternalJob, {kind, NoText});
}

int JvxJobMoveTo(int session, int destination, int count, const int* jobs)
{
    return On(session, count > 0 && jobs, [&](const JvxSession& s) {
        Require(destination == 0, JVX_ENOTSUP);
        s.Call(Procedure::MoveJobs, {destination, rpc::Integers(jobs, jobs + count)});
    });
}

int JvxUserGetInfo(int session, int user, JVX_ATTRIBUTES)
{
    return GetAttributes(session, Procedure::UserAttributes, {user}, count, ids, values, results);
}
int JvxUserGetInfoInt(int session, int user, int attribute, int* value)
{
    return GetInteger(session, Procedure::UserInteger, {user, attribute}, value);
}
int JvxUserGetInfoStr(int session, int user, int attribute, char16_t* text)
{
    return GetText(session, Procedure::UserText, {user, attribute}, text);
}
int JvxUserCheckPassword(int session, const char16_t* user, const char16_t* password)
{
    return Call(session, IsShort(user) && IsShort(password), Procedure::CheckPassword,
                {Sent(user), Sent(password)});
}
int JvxUserByName(int session, const char16_t* name, int* user)
{
    return IsShort(name) ? GetInteger(session, Procedure::UserByName, {Sent(name)}, user)
                         : JVX_EPARAM;
}

int JvxUserGetSessIdList(int session, int user, int count, int* sessions)
{
    return On(session, count > 0 && sessions, [&](const JvxSession& s) {
        ReadSessionsOfUser(s, user, {sessions, sessions + count});
    });
}

// The controller has no procedure for these, so their arguments are not read.
SHOPFLOOR_EXPORT int JvxUserCreate() noexcept
{
    return JVX_ENOTSUP;
}

JVX_ALIAS(JvxUserDelete, JvxUserCreate);
JVX_ALIAS(JvxUserChangePassword, JvxUserCreate);
JVX_ALIAS(JvxUserSetInfoInt, JvxUserCreate);
JVX_ALIAS(JvxUserSetInfoStr, JvxUserCreate);
JVX_ALIAS(JvxJobFileInfoEnumStart, JvxUserCreate);
JVX_ALIAS(JvxJobFileInfoEnumNextElement, JvxUserCreate);
JVX_ALIAS(JvxJobFileInfoEnumEnd, JvxUserCreate);

// Data items.

int JvxDataGetLocationAttributes(int session, const char16_t* path, JVX_ATTRIBUTES)
{
    if (!path)
        return JVX_EPARAM;
    return WithAttributes(session, count, ids, values, results,
                          [&](const JvxSession& s, const auto& request) {
                              return ReadLocationAttributes(s, path, request);
                          });
}

int JvxDataCheckLocation(int session, const char16_t* path)
{
    return Call(session, path, Procedure::CheckLocation, {Sent(path)}, Lost::Never);
}
int JvxDataCreateLocation(int session, const char16_t* path, int flags)
{
    return Call(session, path, Procedure::CreateLocation, {Sent(path), flags}, Lost::Never);
}
int JvxDataRemoveLocation(int session, const char16_t* path)
{
    return Call(session, path, Procedure::RemoveLocation, {Sent(path)}, Lost::Never);
}
int JvxDataDelete(int session, const char16_t* path)
{
    return Call(session, path, Procedure::DeleteData, {Sent(path)}, Lost::Never);
}
int JvxDataOpen(int session, const char16_t* path, int mode, int* item)
{
    return path ? GetInteger(session, Procedure::OpenData, {Sent(path), mode}, item, Lost::Never)
                : JVX_EPARAM;
}
int JvxDataClose(int session, int item)
{
    return Call(session, true, Procedure::CloseData, {item}, Lost::Never);
}

int JvxDataRead(int session, int item, int* length, void* buffer)
{
    const auto read = [&](const JvxSession& s) {
        const int capacity = std::exchange(*length, 0);
        auto reply = s.TryCall(Procedure::ReadData, {item, capacity});
        const auto block = reply.Data();
        const int count = reply.Integer();
        Require(count >= 0 && count <= capacity && count <= std::ssize(block), JVX_EFAIL);
        std::copy_n(block.begin(), count, static_cast<std::uint8_t*>(buffer));
        *length = count;
        return reply.Result();
    };
    return On(session, length && *length > 0 && buffer, read, Lost::Never);
}

int JvxDataWrite(int session, int item, int* length, const void* buffer)
{
    const auto write = [&](const JvxSession& s) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        auto reply = s.TryCall(Procedure::WriteData,
                               {item, platform::Bytes(bytes, bytes + std::exchange(*length, 0))});
        *length = reply.Integer();
        return reply.Result();
    };
    return On(session, length && *length > 0 && buffer, write, Lost::Never);
}

// Settings tables.

int JvxSettingsSession(int session, int mode)
{
    constexpr int FirstMode = 1500, LastMode = 1501;
    return Call(session, mode >= FirstMode && mode <= LastMode, Procedure::SettingsSession, {mode});
}

int JvxSettingsTransaction(int session, int operation)
{
    constexpr int FirstOperation = 1502, LastOperation = 1505;
    return Call(session, operation >= FirstOperation && operation <= LastOperation,
                Procedure::SettingsTransaction, {operation});
}

#define JVX_TABLE_CALL(name, parameters, table, access, ...)                                       \
    int name parameters                                                                            \
    {                                                                                              \
        return Table(session, SettingsClass::table, {__VA_ARGS__}, Access::access, count, ids,     \
                     values, results);                                                             \
    }
#define JVX_GENERAL(name, access)                                                                  \
    JVX_TABLE_CALL(name, (int session, JVX_ATTRIBUTES), General, access, )
#define JVX_KEYED(name, table, access)                                                             \
    JVX_TABLE_CALL(name, (int session, int key, JVX_ATTRIBUTES), table, access, key)
#define JVX_TWO_KEYS(name, table, access)                                                          \
    JVX_TABLE_CALL(name, (int session, int first, int second, JVX_ATTRIBUTES), table, access,      \
                   first, second)

JVX_GENERAL(JvxGetSetting, Read)
JVX_GENERAL(JvxGetSettingDefault, ReadDefault)
JVX_GENERAL(JvxSetSetting, Store)
JVX_KEYED(JvxGetFeedInfo, Feeds, Read)
JVX_KEYED(JvxGetFeedDefault, Feeds, ReadDefault)
JVX_KEYED(JvxSetFeedInfo, Feeds, Store)
JVX_KEYED(JvxGetLangInfo, Languages, Read)
JVX_KEYED(JvxGetLangDefault, Languages, ReadDefault)
JVX_KEYED(JvxSetLangInfo, Languages, Store)
JVX_KEYED(JvxGetJobDefInfo, JobDefaults, Read)
JVX_KEYED(JvxGetJobDefDefault, JobDefaults, ReadDefault)
JVX_KEYED(JvxSetJobDefInfo, JobDefaults, Store)
JVX_KEYED(JvxGetScannerTemplate, ScannerTemplates, Read)
JVX_KEYED(JvxSetScannerTemplate, ScannerTemplates, Store)
JVX_KEYED(JvxGetDeviceInfo, Devices, Read)
JVX_KEYED(JvxGetDeviceDefault, Devices, ReadDefault)
JVX_KEYED(JvxSetDeviceInfo, Devices, Store)
JVX_TWO_KEYS(JvxGetPenInfo, Pens, Read)
JVX_TWO_KEYS(JvxGetPenDefault, Pens, ReadDefault)
JVX_TWO_KEYS(JvxSetPenInfo, Pens, Store)
JVX_TWO_KEYS(JvxGetNetworkSetting, Network, Read)
JVX_TWO_KEYS(JvxGetNetworkDefault, Network, ReadDefault)
JVX_TWO_KEYS(JvxSetNetworkSetting, Network, Store)

int JvxFeedCount(int session, int* count)
{
    return Count(session, SettingsClass::Feeds, -1, count);
}
int JvxPenCount(int session, int* count)
{
    return Count(session, SettingsClass::Pens, -1, count);
}
int JvxScannerTemplateCount(int session, int* count)
{
    return Count(session, SettingsClass::ScannerTemplates, -1, count);
}
int JvxNetworkCount(int session, int selector, int* count)
{
    return Count(session, SettingsClass::Network, selector, count);
}

int JvxGetFeedInfoInt(int session, int feed, int attribute, int* value)
{
    // A text would not fit the caller's int.
    if (!value || IsTextAttribute(attribute))
        return JVX_EPARAM;
    *value = 0;
    return FeedAttribute(session, feed, attribute, value);
}

int JvxGetFeedInfoStr(int session, int feed, int attribute, char16_t* text)
{
    return FeedAttribute(session, feed, attribute, text);
}

int JvxGetNetworkSettingInt(int session, int setting, void* value)
{
    return On(session, value,
              [&](const JvxSession& s) { return ReadNetworkSetting(s, setting, value); });
}

JVX_ALIAS(JvxGetNetworkSettingStr, JvxGetNetworkSettingInt);

int JvxSetNetworkSettingInt(int session, int, int)
{
    return On(session, true, [](const JvxSession&) -> int { return JVX_ENOTSUP; });
}
int JvxSetNetworkSettingStr(int session, int setting, const char16_t* text)
{
    return IsShort(text) ? JvxSetNetworkSettingInt(session, setting, 0) : JVX_EPARAM;
}

// Devices.

int JvxGetDeviceCount(int session, int* count)
{
    return Count(session, SettingsClass::Devices, -1, count);
}
int JvxGetDeviceList(int session, int* count, int* devices)
{
    return List(session, SettingsClass::DeviceList, 0, count, devices);
}
int JvxGetDeviceTypeInfo(int session, int device, int* count, int* types)
{
    return List(session, SettingsClass::DeviceTypes, device, count, types);
}
int JvxGetDeviceErrors(int session, int device, int* count, int* errors, int* details)
{
    return details ? List(session, SettingsClass::DeviceErrors, device, count, errors, details)
                   : JVX_EPARAM;
}
int JvxGetDeviceWarnings(int session, int device, int* count, int* warnings)
{
    return List(session, SettingsClass::DeviceWarnings, device, count, warnings);
}
int JvxGetDeviceWaitings(int session, int device, int* count, int* waitings)
{
    return List(session, SettingsClass::DeviceWaitings, device, count, waitings);
}

int JvxGetMediaRequestInfo(int session, int kind, int index, JVX_ATTRIBUTES)
{
    if (values && count > 0 && std::count(values, values + count, nullptr) > 0)
        return JVX_EPARAM;
    return WithAttributes(session, count, ids, values, results,
                          [&](const JvxSession& s, const auto& request) {
                              ReadMediaRequest(s, kind, index, request);
                          });
}

int JvxGetDeviceInfoInt(int session, int type, int attribute, void* value)
{
    return On(session, value, [&](const JvxSession& s) {
        return client.Topology().Read(s, type, attribute, value);
    });
}

JVX_ALIAS(JvxGetDeviceInfoStr, JvxGetDeviceInfoInt);
