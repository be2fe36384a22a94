#include "qlnsclient/request.h"

#include "qlnsclient/properties.h"

#include <algorithm>
#include <cstring>

namespace qlnsclient {

using namespace platform::results;

namespace {

platform::ByteView BytesOf(const char* buffer, std::int32_t count)
{
    if (count < 0 || (count > 0 && !buffer))
        ThrowComFailure(E_INVALIDARG);
    return {reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(count)};
}

} // namespace

HRESULT Request::put_SessionInfo(const Variant& value)
{
    Ptr<platform::IDispatch> object;
    if (const HRESULT result = PutObject(object, value); Failed(result))
        return result;
    const auto info = object.As<IQLNSSessionInfo2>();
    if (!info)
        return E_NOINTERFACE;
    return RunMember(ComFailures::Bare, [&] {
        auto stream = std::make_unique<QlnsValueStream>(StateOf(info));
        std::lock_guard lock(mutex_);
        sessionInfo_ = object;
        stream_ = std::move(stream);
        return S_OK;
    });
}

HRESULT Request::ContentLength(std::int32_t length)
{
    return OnStream([&](QlnsValueStream& s) {
        if (length < 0)
            ThrowComFailure(E_INVALIDARG);
        s.SetStreamedLength(static_cast<std::uint64_t>(length));
    });
}

HRESULT Request::AddHeader(const char* header)
{
    return AddHeaderEx(header, header_flags::AddOrReplace, 0);
}

HRESULT Request::AddHeaderEx(const char* header, std::uint32_t flags, std::int32_t)
{
    return OnStream([&](QlnsValueStream& s) {
        if (!header)
            ThrowComFailure(E_INVALIDARG);
        s.AddHeader(header, flags);
    });
}

HRESULT Request::write(const char* buffer, std::int32_t count)
{
    return OnStream([&](QlnsValueStream& s) {
        // One write, so that bytes beyond the announced length leave no tag byte behind.
        const platform::ByteView bytes = BytesOf(buffer, count);
        platform::Bytes field(1 + bytes.size(), 0);
        std::ranges::copy(bytes, field.begin() + 1);
        s.WriteStreamed(field);
    });
}

HRESULT Request::writeq(const char* buffer, std::int32_t count)
{
    return OnStream([&](QlnsValueStream& s) { s.WriteBytes(BytesOf(buffer, count)); });
}

HRESULT Request::read(char* buffer, std::int32_t count)
{
    return OnStream([&](QlnsValueStream& s) {
        if (count < 0 || (count > 0 && !buffer))
            ThrowComFailure(E_INVALIDARG);
        const platform::Bytes bytes = s.ReadBytes(static_cast<std::size_t>(count));
        std::memcpy(buffer, bytes.data(), bytes.size());
    });
}

HRESULT Request::Send()
{
    return OnStream([](QlnsValueStream& s) {
        // With a length announced the caller's writes follow, and EndRequest ends the request.
        if (s.StreamedLength() > 0)
            s.SendRequest();
        else
            s.Exchange();
    });
}

HRESULT Request::EndRequest()
{
    return OnStream([](QlnsValueStream& s) { s.EndRequest(); });
}

HRESULT Request::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSRequest::Iid ? S_OK : S_FALSE;
}

} // namespace qlnsclient
