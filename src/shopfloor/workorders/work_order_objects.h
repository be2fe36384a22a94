// The two objects of the work-order library that the program makes at start-up and keeps for the
// whole run: the work-order object, which shows the order form and prints its receipt, and the
// job-information object, through which every job's order travels to it and back.
//
//     WorkOrderObjects objects;
//     if (Failed(objects.Create(settings, chooseFolder)))   // start-up ends
//     ...
//     objects.InitWorkOrder(settings, frameWindowId);        // label captions
//     objects.InitWorkOrderData(settings, frameWindowId);    // accounting captions
//
// For the GUI thread.
#pragma once

#include "orderforms/interfaces.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace shopfloor {
class Settings;
}

namespace shopfloor::workorders {

using platform::HRESULT;

struct WorkOrderFieldDef;

/// Work-order field numbers: the numbering of the library's form fields, by which it gives their
/// captions.
enum class OrderField : std::uint32_t {
    Company = 0,
    Contact = 1,
    EmailAddress = 2,
    Phone = 3,
    SecondPhone = 4,
    Fax = 5,
    AccountNumber = 6,
    Delivery = 9,
    SplitDelivery = 18,
    Billing = 27,
    Project = 36,
    PONumber = 37,
    DeliveryMethod = 38,
    DueDate = 43,
    DueTime = 44,
    FirstMedia = 47,
    AdditionalMedia = 49,
    AdditionalCount = 51,
    Archive = 53,
    SpecialInstructions = 54,
};

/// The display name of each of the 28 label fields, by field number; empty until InitWorkOrder.
using LabelFieldNames = std::array<std::string, 28>;

/// Asks the operator for a folder; nothing for a cancel. Gets the title and the starting folder.
using FolderChooser =
    std::function<std::optional<std::string>(const std::string& title, const std::string& start)>;

/// Puts WorkingDirectory, ParentHWND and DataDirectory, in this order; the first failure ends it.
HRESULT SetDrawingInfoFlags(orderforms::IKzwVuWorkOrder& workOrder,
                            const std::string& workingDirectory, const std::string& dataDirectory,
                            std::uint32_t parentWindow);
/// The same, then FM ("TRUE" for the short form).
HRESULT InitWorkOrderObject(orderforms::IKzwVuWorkOrder& workOrder,
                            const std::string& workingDirectory, const std::string& dataDirectory,
                            std::uint32_t parentWindow, bool shortForm);

/// Loads the work-order library for the rest of the run. Call it before the application object
/// is made, so that the library can register the address scheme of its pages.
void LoadWorkOrderLibrary();

/// The folder where the library keeps its data files (PREVIEW.DAT, the order data files): the
/// program folder, for the start-up as for every job.
[[nodiscard]] std::string WorkOrderDataFolder();
/// DEFAULT_DIRECTORIES/WOCPATH.
[[nodiscard]] std::string WorkOrderFolder(const Settings& settings);

class WorkOrderObjects {
public:
    WorkOrderObjects() = default;
    WorkOrderObjects(const WorkOrderObjects&) = delete;
    WorkOrderObjects& operator=(const WorkOrderObjects&) = delete;
    ~WorkOrderObjects();

    /// Makes both objects by CLSID and checks that the work-order folder exists. When it does
    /// not, the operator is told and asked for one, which is stored; a cancel gives E_FAIL. A
    /// failure means that the program cannot start.
    HRESULT CreateWorkOrderObjects(Settings& settings, const FolderChooser& chooseFolder);
    /// Sets up and validates the work-order object, and takes the label fields' display names
    /// from its captions. Marks every field of `fields` as shown (flag A).
    HRESULT InitWorkOrder(const Settings& settings, std::uint32_t parentWindow,
                          std::span<WorkOrderFieldDef> fields);
    /// Sets up and validates it again, and takes the accounting fields' captions.
    HRESULT InitWorkOrderData(const Settings& settings, std::uint32_t parentWindow);
    void Release();

    /// Null until CreateWorkOrderObjects has succeeded.
    orderforms::IKzwVuWorkOrder* WorkOrder() const { return workOrder_.Get(); }
    orderforms::IKzwVuJobInfo* JobInfo() const { return jobInfo_.Get(); }

    const LabelFieldNames& LabelNames() const { return labelNames_; }

    /// The caption of one field; E_UNEXPECTED before the object was validated.
    HRESULT FieldName(std::uint32_t field, std::string& caption) const;

private:
    HRESULT SetUp(const Settings& settings, std::uint32_t parentWindow);

    platform::Ptr<orderforms::IKzwVuWorkOrder> workOrder_;
    platform::Ptr<orderforms::IKzwVuJobInfo> jobInfo_;
    LabelFieldNames labelNames_;
};

} // namespace shopfloor::workorders
