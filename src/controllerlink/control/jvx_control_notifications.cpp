// The operations of JVX_Control_Class that forward the controller's notifications to a window.

#include "controllerlink/control/jvx_control.h"
#include "controllerlink/settings.h"
#include "platform/error.h"
#include "platform/log.h"

#include <unistd.h>

namespace controllerlink {
namespace {

/// In the controller's unit of time.
constexpr int WaitTimeout = 2;
/// A wait on a lost connection fails at once.
constexpr std::chrono::milliseconds PauseAfterFailure(100);

std::optional<std::uint32_t> MessageOf(Notification notification)
{
    switch (notification) {
    case Notification::NewJob: return 0x40A;
    case Notification::ShuttingDown: return 0x40B;
    case Notification::Restarting: return 0x40C;
    case Notification::FeedChanged: return 0x40D;
    case Notification::DeviceChanged: return 0x40E;
    case Notification::JobStatusChanged: return 0x40F;
    case Notification::JobSchedulingChanged: return 0x410;
    case Notification::JobDeleted: return 0x411;
    case Notification::Unnamed134: return 0x412;
    case Notification::Unnamed130: return 0x413;
    }
    return std::nullopt;
}

} // namespace

void JVX_Control_Class::SetNotifyWindow(platform::WindowId window)
{
    Locked([&] { notifyWindow_ = window; });
}

bool JVX_Control_Class::SubscribeNotification(Notification notification)
{
    return ChangeSubscription(notification, true);
}

bool JVX_Control_Class::UnsubscribeNotification(Notification notification)
{
    return ChangeSubscription(notification, false);
}

bool JVX_Control_Class::ChangeSubscription(Notification notification, bool subscribe)
{
    if (ControllerKey().ReadDword("IGNORE_NOTIFY") == 1u)
        return true;
    const Lock lock(mutex_);
    if (!notifyWindow_ || !MessageOf(notification) ||
        subscribed_.contains(notification) == subscribe || !TestConnection())
        return false;

    const ClientLibrary& jvx = session_.Jvx();
    const auto call = subscribe ? jvx.JvxNotificationSubscribe : jvx.JvxNotificationUnSubscribe;
    session_.BeginCall(subscribe ? "JvxNotificationSubscribe" : "JvxNotificationUnSubscribe");
    session_.Log().Field("notificationid", static_cast<int>(notification));
    if (session_.EndCall(call(session_.Id(), static_cast<int>(notification))) != JVX_OK)
        return false;
    if (!subscribe) {
        subscribed_.erase(notification);
        return true;
    }

    subscribed_.insert(notification);
    if (!threadRunning_) {
        if (thread_.joinable())
            thread_.join();
        thread_ = std::thread([this] { WaitForNotifications(); });
        threadRunning_ = true;
    }
    return true;
}

void JVX_Control_Class::WaitForNotifications()
{
    for (;;) {
        if (platform::Guarded(true, [this] { return Query_Notifications(GetConnectionId()); }))
            continue;
        // A new session may have begun since the round was told to stop.
        const Lock lock(mutex_);
        if (stopNotifications_) {
            threadRunning_ = false;
            return;
        }
    }
}

bool JVX_Control_Class::Query_Notifications(int connection)
{
    Trace("Enter");
    const auto wait = Locked([&]() -> decltype(&JvxNotificationWait) {
        Trace("Entered 1st critical section");
        if (!stopNotifications_ && session_.IsBound())
            return session_.Jvx().JvxNotificationWait;
        Trace("Terminating Notifications, leaving early");
        return nullptr;
    });
    Trace("In first \"finally\" block");
    if (!wait)
        return false;

    CallLog& log = session_.Log();
    log.Print("\nCalling JvxNotificationWait() \n\tInput\n");
    log.Field("connid\t", connection);
    log.Field("timeout\t", WaitTimeout);
    int session = 0, notification = 0, first = 0, second = 0;
    Trace("Before calling notification wait");
    const int result = wait(connection, WaitTimeout, &session, &notification, &first, &second);
    Trace("After calling notification wait");
    if (build_.tracesNotifications) {
        platform::LogDebug(fmt::format(
            "-->JVX_Control_Class::Query_Notifications(): notificationID ({})", notification));
    }
    log.Output();
    log.Field("sessionid", session);
    log.Field("notificationid", notification);
    log.Field("arg1\t", first);
    log.Field("arg2\t", second);

    Locked([&] {
        Trace("Entered 2nd critical section");
        if (session_.EndCall(result) == JVX_OK && session == session_.Id() && notifyWindow_)
            Forward(Notification(notification), first, second);
    });
    Trace("In second \"finally\" block");
    if (result != JVX_OK && result != JVX_ENUMEND)
        std::this_thread::sleep_for(PauseAfterFailure);
    Trace("Exit");
    return true;
}

void JVX_Control_Class::Forward(Notification notification, int first, int second)
{
    if (notification == Notification::FeedChanged)
        RefreshFeedEntry(first);
    else if (notification == Notification::DeviceChanged)
        RefreshDeviceEntry(first);
    if (subscribed_.contains(notification))
        platform::PostMessage(*notifyWindow_, {*MessageOf(notification), first, second});
}

void JVX_Control_Class::Trace(std::string_view step) const
{
    if (build_.tracesNotifications) {
        platform::LogDebug(fmt::format(
            "-->JVX_Control_Class::Query_Notifications(): {} - Thread ID ({})", step, gettid()));
    }
}

} // namespace controllerlink
