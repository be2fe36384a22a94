#include "controllerlink/control/jvx_control.h"

#include "controllerlink/settings.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/text.h"

#include <unistd.h>

namespace controllerlink {
namespace {

bool StoreName(std::u16string& field, std::optional<std::string_view> name)
{
    std::u16string units = name ? platform::ToUtf16(*name) : field;
    if (units.size() >= jvx::TextCapacity)
        return false;
    field = std::move(units);
    return true;
}

} // namespace

[[gnu::weak]] ControlBuild ControlBuild::OfThisLibrary()
{
    return {};
}

JVX_Control_Class::JVX_Control_Class() : build_(ControlBuild::OfThisLibrary()) {}

JVX_Control_Class::~JVX_Control_Class()
{
    platform::Guarded([this] { CloseConnection(); });
}

bool JVX_Control_Class::SetHostName(std::string_view host)
{
    return Locked([&] { return StoreName(host_, host); });
}

bool JVX_Control_Class::SetCredentials(std::optional<std::string_view> user,
                                       std::optional<std::string_view> password)
{
    return Locked([&] { return StoreName(user_, user) && StoreName(password_, password); });
}

bool JVX_Control_Class::OpenConnection()
{
    return Locked([&] { return !recordMode_ && session_.Open(host_); });
}

bool JVX_Control_Class::Establish_Session()
{
    const Lock lock(mutex_);
    if (recordMode_ || !session_.Login(user_, password_))
        return false;
    stopNotifications_ = false;
    if (build_.tracesNotifications) {
        platform::LogDebug(
            fmt::format("-->JVX_Control_Class::Establish_Session(): Before launching "
                        "notification thread. Current thread is {}",
                        gettid()));
    }
    return true;
}

bool JVX_Control_Class::ConnectAnonymously()
{
    return SetCredentials("Anonymous", "") &&
           SetHostName(ReadControllerPrinterSettings(TextSetting::Address).value_or("")) &&
           OpenConnection() && Establish_Session();
}

bool JVX_Control_Class::TestConnection()
{
    return Locked([&] { return !recordMode_ && session_.Test(); });
}

int JVX_Control_Class::GetConnectionId()
{
    return Locked([&] { return session_.ConnectionId(); });
}

std::optional<int> JVX_Control_Class::GetConnectionType()
{
    return Locked([&] { return session_.ConnectionType(); });
}

std::optional<std::string> JVX_Control_Class::GetConnectionText(int attribute)
{
    return Locked([&] { return session_.ConnectionText(attribute); });
}

int JVX_Control_Class::LastResult()
{
    return Locked([&] { return session_.LastResult(); });
}

bool JVX_Control_Class::EndSession()
{
    const Lock lock(mutex_);
    if (!session_.Logout())
        return false;
    // The controller has forgotten them with the session.
    subscribed_.clear();
    stopNotifications_ = true;
    return true;
}

bool JVX_Control_Class::CloseConnection()
{
    std::thread notifier = Locked([&] {
        recordMode_ = false;
        stopNotifications_ = true;
        subscribed_.clear();
        return std::move(thread_);
    });
    if (notifier.joinable())
        notifier.join();

    const Lock lock(mutex_);
    const bool dataClosed = data_.Abandon();
    return session_.Close() && dataClosed;
}

void JVX_Control_Class::Shutdown()
{
    Locked([&] { notifyWindow_.reset(); });
    CloseConnection();
}

int JVX_Control_Class::GetJobInfo(int job, JvxJobInfo& info)
{
    return Locked([&] { return controllerlink::GetJobInfo(session_, job, info); });
}

std::optional<JvxSegmentInfo> JVX_Control_Class::GetJobSegmentInfo(int job, int segment)
{
    return Locked([&] { return controllerlink::GetJobSegmentInfo(session_, job, segment); });
}

std::optional<std::vector<int>> JVX_Control_Class::ListJobs()
{
    return Locked([&] { return controllerlink::ListJobs(session_); });
}

bool JVX_Control_Class::DataOpen(int a, int b)
{
    return Locked([&] { return data_.DataOpen(a, b); });
}

std::optional<std::size_t> JVX_Control_Class::DataRead(platform::ByteSpan buffer)
{
    return Locked([&] { return data_.DataRead(buffer); });
}

bool JVX_Control_Class::DataClose()
{
    return Locked([&] { return data_.DataClose(); });
}

std::optional<int> JVX_Control_Class::DataEnumStart()
{
    return Locked([&] { return data_.DataEnumStart(); });
}

int JVX_Control_Class::DataEnumNext(int handle, std::string& name)
{
    return Locked([&] { return data_.DataEnumNext(handle, name); });
}

bool JVX_Control_Class::DataEnumEnd(int handle)
{
    return Locked([&] { return data_.DataEnumEnd(handle); });
}

} // namespace controllerlink
