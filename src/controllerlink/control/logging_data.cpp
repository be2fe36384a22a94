#include "controllerlink/control/logging_data.h"

#include "controllerlink/control/session.h"
#include "platform/text.h"

namespace controllerlink {

bool LoggingData::DataOpen(int a, int b)
{
    if (!session_.Test() || (item_ && !DataClose()))
        return false;
    const std::string location = fmt::format("/logging/{}/{}", a, b);
    CallLog& log = session_.Log();
    session_.BeginCall("JvxDataOpen");
    log.Field("location", location);
    log.Field("opening_mode", "JVX_OPEN_READ");
    int item = 0;
    const int result = session_.Jvx().JvxDataOpen(
        session_.Id(), platform::ToUtf16(location).c_str(), JVX_OPEN_READ, &item);
    log.Output();
    log.Field("data_handle", item);
    if (session_.EndCall(result) == JVX_OK)
        item_ = item;
    return item_.has_value();
}

std::optional<std::size_t> LoggingData::DataRead(platform::ByteSpan buffer)
{
    if (!session_.Test() || !item_)
        return std::nullopt;
    int length = static_cast<int>(std::min<std::size_t>(buffer.size(), INT32_MAX));
    session_.BeginCall("JvxDataRead");
    session_.Log().Field("data_handle", *item_);
    session_.Log().Field("buff_length", length);
    const int result = session_.Jvx().JvxDataRead(session_.Id(), *item_, &length, buffer.data());
    session_.Log().Output();
    if (session_.EndCall(result) == JVX_OK || (result == JVX_EEOF && length > 0))
        return length;
    return std::nullopt;
}

bool LoggingData::DataClose()
{
    if (!session_.Test() || !item_)
        return false;
    session_.BeginCall("JvxDataClose");
    session_.Log().Field("data_handle", *item_);
    if (session_.EndCall(session_.Jvx().JvxDataClose(session_.Id(), *item_)) == JVX_OK)
        item_.reset();
    return !item_;
}

bool LoggingData::Abandon()
{
    const bool closed = !item_ || DataClose();
    item_.reset();
    return closed;
}

std::optional<int> LoggingData::DataEnumStart()
{
    int handle = 0;
    if (session_.Test() && session_.Jvx().JvxDataEnumStart(session_.Id(), &handle, u"/logging/jobs",
                                                           1, &jvx::ItemNameAttribute) == JVX_OK)
        return handle;
    return std::nullopt;
}

int LoggingData::DataEnumNext(int handle, std::string& name)
{
    if (!session_.Test())
        return JVX_ECONNLOST;
    char16_t units[jvx::TextCapacity] = {};
    void* const slot = units;
    int own = JVX_OK;
    const int result = session_.Jvx().JvxDataEnumNext(session_.Id(), handle, &slot, &own);
    if (result != JVX_OK || own != JVX_OK)
        return result != JVX_OK ? result : own;
    name = platform::FromUtf16(units);
    return JVX_OK;
}

bool LoggingData::DataEnumEnd(int handle)
{
    return session_.Test() && session_.Jvx().JvxDataEnumEnd(session_.Id(), handle) == JVX_OK;
}

} // namespace controllerlink
