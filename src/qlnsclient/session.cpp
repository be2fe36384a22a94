#include "qlnsclient/session.h"

#include "platform/log.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/reply_stream.h"

namespace qlnsclient {

using namespace platform::results;

namespace {

Variant ReadInt32Value(QlnsValueStream& stream)
{
    return Variant(stream.ReadInt32());
}

Variant ReadTextValue(QlnsValueStream& stream)
{
    return Variant(stream.ReadString());
}

} // namespace

HRESULT PrintDebug(const Variant& message, std::string_view end)
{
    std::string text;
    if (const HRESULT result = message.ConvertTo(text); Failed(result))
        return result;
    platform::LogDebug(text.append(end));
    return S_OK;
}

Session::Session() : events_(platform::MakeObject<SessionEvents>()) {}

Ptr<IQLNSSessionInfo2> Session::Info()
{
    std::lock_guard lock(mutex_);
    return info_;
}

Ptr<IQlnsSessionState> Session::State()
{
    const Ptr<IQLNSSessionInfo2> info = Info();
    if (!info)
        ThrowComFailure(E_UNEXPECTED);
    return StateOf(info);
}

void Session::KeepRecords(LastErrorPlace records)
{
    std::lock_guard lock(mutex_);
    lastError_ = std::move(records);
}

void Session::WriteHead(QlnsValueStream& stream, IQlnsSessionState& state, std::string_view op)
{
    stream.WriteString(op);
    stream.WriteString(state.SessionId());
}

void Session::Call(QlnsValueStream& stream, IQlnsSessionState& state, std::string_view op,
                   const std::function<void(QlnsValueStream&)>& fields)
{
    stream.Call([&](QlnsValueStream& s) {
        WriteHead(s, state, op);
        if (fields)
            fields(s);
    });
}

ProgressCallback Session::ReportProgress()
{
    return [events = events_](std::uint64_t done, std::uint64_t total) {
        const auto clamp = [](std::uint64_t n) {
            return static_cast<std::int32_t>(std::min<std::uint64_t>(n, INT32_MAX));
        };
        if (events->NotifyProgress(clamp(done), clamp(total)) != S_OK)
            ThrowMessage(msg::OperationAborted);
    };
}

HRESULT Session::SimpleCall(std::string_view op,
                            const std::function<void(QlnsValueStream&)>& fields)
{
    return Member([&] {
        const auto state = State();
        QlnsValueStream stream(state);
        Call(stream, *state, op, fields);
        stream.ReadClosingInt32();
    });
}

HRESULT Session::ValueCall(std::string_view op, const std::function<void(QlnsValueStream&)>& fields,
                           const std::function<Variant(QlnsValueStream&)>& read, Variant* out,
                           bool gzip)
{
    if (!out)
        return E_POINTER;
    return Member([&] {
        const auto state = State();
        QlnsValueStream stream(state);
        if (gzip)
            stream.AddHeader(AcceptGzip);
        Call(stream, *state, op, fields);
        Variant value = read(stream);
        stream.ReadClosingInt32();
        *out = std::move(value);
    });
}

HRESULT Session::ReplyStreamCall(std::string_view op,
                                 const std::function<void(QlnsValueStream&)>& fields, Variant* out)
{
    if (!out)
        return E_POINTER;
    return Member([&] {
        const auto state = State();
        QlnsValueStream stream(state);
        Call(stream, *state, op, fields);
        static_cast<void>(stream.ReadInt32()); // the closing int32 comes before the stream
        auto reply = platform::MakeObject<QlnsReplyStream>(stream.TakeRequest());
        *out = Variant(reply.As<IUnknown>());
    });
}

// Forwarded properties.

HRESULT Session::get_Host(Variant* value)
{
    return Forward(&IQLNSSessionInfo::get_Host, value);
}
HRESULT Session::put_Host(const Variant& value)
{
    return Forward(&IQLNSSessionInfo::put_Host, value);
}
HRESULT Session::get_Object(Variant* value)
{
    return Forward(&IQLNSSessionInfo::get_Object, value);
}
HRESULT Session::put_Object(const Variant& value)
{
    return Forward(&IQLNSSessionInfo::put_Object, value);
}
HRESULT Session::get_SessionID(Variant* value)
{
    return Forward(&IQLNSSessionInfo::get_SessionID, value);
}
HRESULT Session::put_SessionID(const Variant& value)
{
    return Forward(&IQLNSSessionInfo::put_SessionID, value);
}
HRESULT Session::get_UserID(Variant* value)
{
    return Forward(&IQLNSSessionInfo::get_UserID, value);
}
HRESULT Session::put_UserID(const Variant& value)
{
    return Forward(&IQLNSSessionInfo::put_UserID, value);
}

HRESULT Session::get_SessionInfo(Variant* value)
{
    if (!value)
        return E_POINTER;
    *value = Variant(Ptr<platform::IDispatch>(Info()));
    return S_OK;
}

HRESULT Session::put_SessionInfo(const Variant& value)
{
    Ptr<platform::IDispatch> object;
    if (const HRESULT result = PutObject(object, value); Failed(result))
        return result;
    auto info = object.As<IQLNSSessionInfo2>();
    if (object && !info)
        return E_NOINTERFACE;
    std::lock_guard lock(mutex_);
    info_ = std::move(info);
    return S_OK;
}

HRESULT Session::Close()
{
    Ptr<IQLNSSessionInfo2> info;
    {
        std::lock_guard lock(mutex_);
        info = std::exchange(info_, nullptr);
    }
    return info ? info->Close() : S_OK;
}

HRESULT Session::get_Errors(Variant* errors)
{
    if (!errors)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *errors = Variant(Ptr<platform::IDispatch>(lastError_));
    return S_OK;
}

HRESULT Session::DbgPrint(const Variant& message)
{
    return PrintDebug(message, "");
}

HRESULT Session::DbgPrintLn(const Variant& message)
{
    return PrintDebug(message, "\n");
}

// Simple calls.

HRESULT Session::get_timeout(Variant* value)
{
    return ValueCall("GetTimeout", {}, ReadInt32Value, value);
}

HRESULT Session::put_timeout(const Variant& value)
{
    return SimpleCall("SetTimeout", [&](QlnsValueStream& s) { s.WriteInt32(Int32Of(value)); });
}

HRESULT Session::UpdateStamp(const Variant&)
{
    return CO_E_NOT_SUPPORTED;
}

HRESULT Session::Test()
{
    return Member([&] {
        const auto state = State();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "Test",
             [](QlnsValueStream& s) { s.WriteString("This is a test message"); });
        static_cast<void>(stream.ReadString());
        const std::int32_t size = stream.ReadInt32();
        const std::int32_t chunk = stream.ReadInt32();
        // The data only proves the line: each chunk is checked and dropped.
        ReceiveFileData(stream.Reply(), chunk, size, [](platform::ByteView) {}, {});
        stream.ReadClosingInt32();
    });
}

HRESULT Session::OpenContainer(const Variant& containerId)
{
    return SimpleCall("OpenContainer",
                      [&](QlnsValueStream& s) { s.WriteString(TextOf(containerId)); });
}

HRESULT Session::SetRzmSearchCriteria(const Variant& rzmGuid, const Variant& fileName,
                                      const Variant& fileGuid, const Variant& layout,
                                      const Variant& view)
{
    return Member([&] {
        const std::string guid = TextOf(rzmGuid);
        std::vector<std::string> texts;
        bool any = false;
        for (const Variant* value : {&fileName, &fileGuid, &layout, &view}) {
            any = any || !IsMissing(*value);
            texts.push_back(TextOr(*value, ""));
        }
        if (!any)
            ThrowComFailure(DISP_E_PARAMNOTFOUND);
        const auto state = State();
        QlnsValueStream stream(state);
        Call(stream, *state, "SetRzmSearchCriteria", [&](QlnsValueStream& s) {
            s.WriteString(guid);
            for (const std::string& text : texts)
                s.WriteString(text);
        });
        stream.ReadClosingInt32();
    });
}

HRESULT Session::get_ServerTime(Variant* time)
{
    return ValueCall(
        "ServerTime", {}, [](QlnsValueStream& s) { return Variant(Variant::Date{s.ReadDouble()}); },
        time);
}

HRESULT Session::GetOwnedVaults(Variant* ownedVaults)
{
    return ValueCall("GetOwnedVaults", {}, ReadTextValue, ownedVaults, /*gzip=*/true);
}

HRESULT Session::ConvertRzmToMini(const Variant& rzmGuid, Variant* txtTime)
{
    return ValueCall(
        "ConvertRzmtoMini",
        [&](QlnsValueStream& s) {
            s.WriteString(TextOf(rzmGuid));
            s.WriteString(TextOf(*txtTime));
        },
        ReadTextValue, txtTime);
}

HRESULT Session::InviteUser(const Variant& containerGuid, const Variant& inviteeName,
                            const Variant& inviteeMailto, const Variant& inviteeClass)
{
    return SimpleCall("InviteUser", [&](QlnsValueStream& s) {
        s.WriteString(TextOf(containerGuid));
        s.WriteString(TextOf(inviteeName));
        s.WriteString(TextOf(inviteeMailto));
        s.WriteInt32(Int32Of(inviteeClass));
    });
}

HRESULT Session::DeleteContainer(const Variant& containerId)
{
    return SimpleCall("DeleteContainer",
                      [&](QlnsValueStream& s) { s.WriteString(TextOf(containerId)); });
}
HRESULT Session::DeleteDiscipline(const Variant& disciplineId)
{
    return SimpleCall("DeleteDiscipline",
                      [&](QlnsValueStream& s) { s.WriteString(TextOf(disciplineId)); });
}
HRESULT Session::DeleteDocument(const Variant& documentId)
{
    return SimpleCall("DeleteDocument",
                      [&](QlnsValueStream& s) { s.WriteString(TextOf(documentId)); });
}

// Reply streams.

HRESULT Session::GetDropBoxList(const Variant& id, Variant* stream)
{
    return ReplyStreamCall(
        "GetDropBoxList", [&](QlnsValueStream& s) { s.WriteString(TextOr(id, "")); }, stream);
}
HRESULT Session::GetWorkRequestResource(const Variant& id, const Variant& resource, Variant* stream)
{
    return ReplyStreamCall(
        "GetWorkRequestResource",
        [&](QlnsValueStream& s) {
            s.WriteString(TextOf(id));
            s.WriteString(TextOf(resource));
        },
        stream);
}
HRESULT Session::SyncGetWorkRequestList(const Variant& id, Variant* stream)
{
    return ReplyStreamCall(
        "SyncGetWorkRequestList", [&](QlnsValueStream& s) { s.WriteString(TextOf(id)); }, stream);
}
HRESULT Session::SyncGetWorkRequest(const Variant& id, const Variant& requestId,
                                    const Variant& what, Variant* stream)
{
    return ReplyStreamCall(
        "SyncGetWorkRequest",
        [&](QlnsValueStream& s) {
            s.WriteString(TextOf(id));
            s.WriteString(TextOf(requestId));
            s.WriteInt32(Int32Of(what));
        },
        stream);
}
HRESULT Session::get_UserInfo(Variant* stream)
{
    return ReplyStreamCall("GetUserInfo", {}, stream);
}
HRESULT Session::SyncGetWorkRequestSources(Variant* stream)
{
    return ReplyStreamCall("GetWorkRequestSources", {}, stream);
}

HRESULT Session::FindConnectionPoint(const Guid& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid != IQLNSSessionEvents::Iid)
        return CONNECT_E_NOCONNECTION;
    return Ptr<IConnectionPoint>(events_.Get()).CopyTo(point);
}

HRESULT Session::InterfaceSupportsErrorInfo(const Guid& iid)
{
    if (iid != IQLNSSession::Iid && iid != IQLNSSession2::Iid && iid != IQLNSSession3::Iid &&
        iid != IQLNSSession4::Iid)
        return S_FALSE;
    std::lock_guard lock(mutex_);
    platform::SetErrorInfo(lastError_.As<platform::IErrorInfo>());
    return S_OK;
}

} // namespace qlnsclient
