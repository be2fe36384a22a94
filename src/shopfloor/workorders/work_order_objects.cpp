#include "shopfloor/workorders/work_order_objects.h"

#include "ledgerdb/reports/column_captions.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/settings/settings.h"
#include "shopfloor/workorders/field_definitions.h"
#include "uistrings/labels.h"
#include "uistrings/shopfloor_settings.h"
#include "uistrings/workorders.h"

#include <fmt/format.h>

namespace shopfloor::workorders {
namespace {

using platform::Failed;
using platform::S_OK;
using platform::Variant;

constexpr const char* LibraryName = "OrderForms";

/// Label field number and the work-order field whose caption it shows, in the order asked.
constexpr std::pair<std::size_t, OrderField> LabelCaptions[] = {
    {8, OrderField::Company},
    {9, OrderField::Project},
    {10, OrderField::Contact},
    {11, OrderField::PONumber},
    {15, OrderField::SpecialInstructions},
    {19, OrderField::Archive},
    {20, OrderField::DeliveryMethod},
    {21, OrderField::AccountNumber},
    {22, OrderField::Phone},
    {23, OrderField::SecondPhone},
    {24, OrderField::Fax},
    {25, OrderField::EmailAddress},
    {26, OrderField::DueDate},
    {27, OrderField::DueTime},
    {16, OrderField::FirstMedia},
    {17, OrderField::AdditionalMedia},
    {18, OrderField::AdditionalCount},
    {12, OrderField::Delivery},
    {13, OrderField::Billing},
    {14, OrderField::SplitDelivery},
};

/// The label fields that are no order fields: the file, the clock, the page, the set, the job.
const uistrings::Text<0> PlainLabelNames[] = {
    msg::LabelFieldFile,   msg::LabelFieldShortDate, msg::LabelFieldLongDate, msg::LabelFieldTime,
    msg::LabelFieldTime12, msg::LabelFieldPage,      msg::LabelFieldSet,      msg::LabelFieldJob,
};

/// An accounting field whose caption is the work-order library's: one field's caption, or a
/// group's caption, a blank and its part's.
struct OrderCaption {
    std::string_view name;
    std::uint32_t field;
    std::optional<std::uint32_t> part = std::nullopt;
};

constexpr std::uint32_t DeliveryGroup = 9, SplitGroup = 18, BillingGroup = 27;

// clang-format off
constexpr OrderCaption OrderCaptions[] = {
    {"UserName", 1}, {"AccountingInformation.UserName", 1}, {"SetAccounting.UserName", 1},
    {"AccountNumber", 6}, {"Company", 0}, {"Billing", 27}, {"Delivery", 9}, {"SplitDelivery", 18},
    {"DeliveryAddr1", DeliveryGroup, 10}, {"DeliveryAddr2", DeliveryGroup, 11},
    {"DeliveryAddr3", DeliveryGroup, 12}, {"DeliveryCity", DeliveryGroup, 13},
    {"DeliveryState", DeliveryGroup, 14}, {"DeliveryCountry", DeliveryGroup, 15},
    {"DeliveryPostal", DeliveryGroup, 16},
    {"BillingAddr1", BillingGroup, 28}, {"BillingAddr2", BillingGroup, 29},
    {"BillingAddr3", BillingGroup, 30}, {"BillingCity", BillingGroup, 31},
    {"BillingState", BillingGroup, 32}, {"BillingCountry", BillingGroup, 33},
    {"BillingPostal", BillingGroup, 34},
    {"SplitDeliveryAddr1", SplitGroup, 19}, {"SplitDeliveryAddr2", SplitGroup, 20},
    {"SplitDeliveryAddr3", SplitGroup, 21}, {"SplitDeliveryCity", SplitGroup, 22},
    {"SplitDeliveryState", SplitGroup, 23}, {"SplitDeliveryCountry", SplitGroup, 24},
    {"SplitDeliveryPostal", SplitGroup, 25},
    {"Project", 36}, {"PONumber", 37}, {"SpecialInstruction", 54},
};
// clang-format on

HRESULT Create(const platform::Guid& clsid, auto& object)
{
    object.Reset();
    const HRESULT made = platform::CreateInstance(clsid, object);
    if (Failed(made)) {
        platform::LogWarning(fmt::format("The work-order class {} cannot be made (0x{:08X}).",
                                         clsid.ToString(), static_cast<std::uint32_t>(made)));
        platform::Tell(msg::WorkOrdersMissing(LibraryName), platform::Icon::Warning);
    }
    return made;
}

} // namespace

HRESULT SetDrawingInfoFlags(orderforms::IKzwVuWorkOrder& workOrder,
                            const std::string& workingDirectory, const std::string& dataDirectory,
                            std::uint32_t parentWindow)
{
    HRESULT result = workOrder.put_WorkingDirectory(workingDirectory);
    if (!Failed(result))
        result = workOrder.put_ParentHWND(parentWindow);
    if (!Failed(result))
        result = workOrder.put_DataDirectory(dataDirectory);
    return result;
}

HRESULT InitWorkOrderObject(orderforms::IKzwVuWorkOrder& workOrder,
                            const std::string& workingDirectory, const std::string& dataDirectory,
                            std::uint32_t parentWindow, bool shortForm)
{
    HRESULT result = SetDrawingInfoFlags(workOrder, workingDirectory, dataDirectory, parentWindow);
    if (!Failed(result))
        result = workOrder.put_FM(shortForm ? "TRUE" : "FALSE");
    return result;
}

void LoadWorkOrderLibrary()
{
    if (!platform::Module::Load(LibraryName))
        platform::LogWarning("The work-order library cannot be loaded.");
}

std::string WorkOrderDataFolder()
{
    return platform::ProgramFolder();
}

std::string WorkOrderFolder(const Settings& settings)
{
    return platform::ResolvePath(settings.GetSettingString(WorkOrderFolderKey));
}

WorkOrderObjects::~WorkOrderObjects()
{
    Release();
}

HRESULT WorkOrderObjects::CreateWorkOrderObjects(Settings& settings,
                                                 const FolderChooser& chooseFolder)
{
    if (const HRESULT made = Create(orderforms::CLSID_KzwVuWorkOrder, workOrder_); Failed(made))
        return made;
    if (const HRESULT made = Create(orderforms::CLSID_KzwVuJobInfo, jobInfo_); Failed(made))
        return made;

    const std::string setting = settings.GetSettingString(WorkOrderFolderKey);
    if (!setting.empty() && platform::FolderExists(platform::ResolvePath(setting)))
        return S_OK;
    platform::Tell(msg::WorkOrderFolderMissing(setting), platform::Icon::Warning);
    const std::optional<std::string> chosen =
        chooseFolder ? chooseFolder(msg::SettingWorkOrderFolder().text, setting) : std::nullopt;
    if (!chosen || chosen->empty() || !platform::FolderExists(*chosen))
        return platform::E_FAIL;
    settings.SetSettingString(WorkOrderFolderKey, *chosen);
    return S_OK;
}

HRESULT WorkOrderObjects::SetUp(const Settings& settings, std::uint32_t parentWindow)
{
    if (!workOrder_)
        return platform::E_UNEXPECTED;
    HRESULT result = SetDrawingInfoFlags(*workOrder_, WorkOrderFolder(settings),
                                         WorkOrderDataFolder(), parentWindow);
    if (!Failed(result))
        result = workOrder_->Validate();
    return result;
}

HRESULT WorkOrderObjects::FieldName(std::uint32_t field, std::string& caption) const
{
    if (!workOrder_)
        return platform::E_UNEXPECTED;
    Variant value;
    HRESULT result = workOrder_->GetFieldName(Variant(field), &value);
    if (!Failed(result))
        result = value.ConvertTo(caption);
    return result;
}

HRESULT WorkOrderObjects::InitWorkOrder(const Settings& settings, std::uint32_t parentWindow,
                                        std::span<WorkOrderFieldDef> fields)
{
    if (const HRESULT result = SetUp(settings, parentWindow); Failed(result))
        return result;
    LabelFieldNames names;
    for (const auto& [label, field] : LabelCaptions) {
        if (const HRESULT result = FieldName(static_cast<std::uint32_t>(field), names[label]);
            Failed(result))
            return result;
    }
    for (WorkOrderFieldDef& definition : fields)
        definition.flagA = true;
    for (std::size_t index = 0; index < std::size(PlainLabelNames); ++index)
        names[index] = PlainLabelNames[index].wording;
    labelNames_ = std::move(names);
    return S_OK;
}

HRESULT WorkOrderObjects::InitWorkOrderData(const Settings& settings, std::uint32_t parentWindow)
{
    if (const HRESULT result = SetUp(settings, parentWindow); Failed(result))
        return result;
    std::unordered_map<std::string, std::string> captionByField;
    captionByField.reserve(121);
    const auto add = [&captionByField](const std::string& name, const std::string& caption) {
        captionByField[name] = caption;
    };

    // The fields that have captions of their own keep them.
    const ledgerdb::reports::ColumnCaptionMap standard;
    const auto isOrderField = [](std::string_view name) {
        return std::ranges::any_of(OrderCaptions,
                                   [name](const OrderCaption& row) { return row.name == name; });
    };
    for (const auto& [name, caption] : standard.All()) {
        if (!isOrderField(name))
            add(name, caption);
    }
    for (const OrderCaption& row : OrderCaptions) {
        std::string caption;
        if (const HRESULT result = FieldName(row.field, caption); Failed(result))
            return result;
        if (row.part) {
            std::string part;
            if (const HRESULT result = FieldName(*row.part, part); Failed(result))
                return result;
            caption += " " + part;
        }
        add(std::string(row.name), caption);
    }

    // The accounting screens and queries show the library's wording too. Where rows share a
    // caption, the last of them takes it there as here.
    ledgerdb::reports::ColumnCaptionMap& shown = ledgerdb::reports::Captions();
    for (auto row = std::rbegin(OrderCaptions); row != std::rend(OrderCaptions); ++row)
        shown.Replace(row->name, captionByField[std::string(row->name)]);
    return S_OK;
}

void WorkOrderObjects::Release()
{
    jobInfo_.Reset();
    workOrder_.Reset();
}

} // namespace shopfloor::workorders
