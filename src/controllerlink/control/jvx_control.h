// The one object through which a program talks to its printer controller.
//
//     JVX_Control_Class controller;
//     if (controller.ConnectAnonymously() && controller.RefreshAll())
//         use(controller.GetPrinterModel());
//
// In place of connecting, it can load a status record, and then answers from that. Every operation
// may be called from any thread.
#pragma once

#include "controllerlink/control/device_table.h"
#include "controllerlink/control/feed_table.h"
#include "controllerlink/control/job_queries.h"
#include "controllerlink/control/logging_data.h"
#include "controllerlink/control/session.h"
#include "platform/message_window.h"

#include <set>
#include <thread>

namespace controllerlink {

/// Where the builds of the print engine differ. The defaults are those of PlotEngine3.
struct ControlBuild {
    Model newestModel = Klv156;
    /// The notification thread reports its steps to the debug log.
    bool tracesNotifications = false;

    /// The defaults, unless the library or program defines this function itself.
    static ControlBuild OfThisLibrary();
};

class SHOPFLOOR_API JVX_Control_Class {
public:
    JVX_Control_Class();
    virtual ~JVX_Control_Class();

    // The session. A name of more than 127 characters is refused.
    bool SetHostName(std::string_view host);
    bool SetCredentials(std::optional<std::string_view> user,
                        std::optional<std::string_view> password);
    bool OpenConnection();
    bool Establish_Session();
    /// All four, for the station's controller and the account "Anonymous".
    bool ConnectAnonymously();
    bool TestConnection();
    int GetConnectionId();
    std::optional<int> GetConnectionType();
    std::optional<std::string> GetConnectionText(int attribute);
    /// Of the last call to the client library.
    int LastResult();
    bool EndSession();
    /// Also forgets a status record.
    bool CloseConnection();
    /// The same, and forwards no notification meanwhile.
    void Shutdown();

    // Filling the tables.
    bool RefreshAll();
    bool RefreshFeeds();
    bool RefreshFeedEntry(int number);
    bool RefreshDevices();
    bool RefreshDeviceEntry(int id);
    void LoadStatusRecord(const records::ZkpControllerStatus& status);
    /// None with neither a connection nor a record.
    std::optional<records::ZkpControllerStatus> BuildStatusRecord();

    // Feeds and devices. Their numbers count from 1; an integer that cannot be had is -1.
    int GetFeedCount();
    std::optional<FeedEntry> GetFeedEntry(int number);
    int CountFeeds1270();
    int CountFeeds1271();
    int GetDeviceCount();
    std::optional<DeviceEntry> GetDeviceEntry(int number);
    std::optional<DeviceEntry> GetDeviceEntryById(int id);
    int GetDeviceInfo(int id, int attribute);
    int GetSystemAttribute();
    int GetEngineAttribute();
    int GetDeviceStatus(DeviceType type, DeviceQuery query);
    bool IsUnitAvailable(DeviceType type);
    /// 0 for a unit that is not available.
    int GetUnitStatus(Unit unit, DeviceQuery query);
    /// The unit's index in the device table.
    int FindUnit(Unit unit);
    int CountSubUnits(DeviceType type);
    /// Of the belt unit, the stacker or the sorter.
    int GetFinisherCount(Unit unit);
    Model GetPrinterModel();
    Model GetScannerModel();
    std::optional<std::string> GetPrinterText();
    std::optional<std::string> GetScannerText();

    // Jobs and their logs: see job_queries.h and logging_data.h.
    int GetJobInfo(int job, JvxJobInfo& info);
    std::optional<JvxSegmentInfo> GetJobSegmentInfo(int job, int segment);
    std::optional<std::vector<int>> ListJobs();
    bool DataOpen(int a, int b);
    std::optional<std::size_t> DataRead(platform::ByteSpan buffer);
    bool DataClose();
    std::optional<int> DataEnumStart();
    int DataEnumNext(int handle, std::string& name);
    bool DataEnumEnd(int handle);

    // Notifications. Each one that is subscribed to is posted to the window as its own message,
    // with its two arguments.
    void SetNotifyWindow(platform::WindowId window);
    bool SubscribeNotification(Notification notification);
    bool UnsubscribeNotification(Notification notification);
    /// One round of the notification thread; false when that is to end.
    bool Query_Notifications(int connection);

private:
    using Lock = std::scoped_lock<std::recursive_mutex>;

    /// Runs a step of a member class under the lock.
    template <class Step>
    auto Locked(Step step)
    {
        const Lock lock(mutex_);
        return step();
    }

    bool LiveOrRecord() { return recordMode_ || TestConnection(); }
    void IdentifyModels();
    Model KnownModel(std::string_view name) const;
    int AttributeOfFirst(DeviceType type, int attribute);
    std::optional<std::string> TextOfFirst(DeviceType type);

    bool ChangeSubscription(Notification notification, bool subscribe);
    void WaitForNotifications();
    void Forward(Notification notification, int first, int second);
    void Trace(std::string_view step) const;

    const ControlBuild build_;
    std::recursive_mutex mutex_;
    std::u16string host_;
    std::u16string user_;
    std::u16string password_;
    Session session_;
    LoggingData data_{session_};

    bool recordMode_ = false;
    FeedTable feeds_;
    DeviceTable devices_;
    Model printerModel_ = NoModel;
    Model scannerModel_ = NoModel;

    std::optional<platform::WindowId> notifyWindow_;
    std::set<Notification> subscribed_;
    bool stopNotifications_ = false;
    bool threadRunning_ = false;
    std::thread thread_;
};

} // namespace controllerlink
