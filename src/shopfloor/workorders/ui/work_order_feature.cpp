#include "shopfloor/workorders/ui/work_order_feature.h"

#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "shopfloor/workorders/label_field_names.h"
#include "uistrings/workorders.h"

#include <fmt/format.h>

namespace shopfloor::workorders::ui {
namespace {

namespace pui = platform::ui;

/// The order form of one window, which it owns.
class WindowOrderForm final : public QObject {
public:
    WindowOrderForm(WorkOrderFeature& feature, jobs::JobWindow& window)
        : QObject(&window),
          form(feature.Objects(), window.GetJob(),
               {.sendJob =
                    [&feature, &window](int command) {
                        if (feature.SendJob)
                            feature.SendJob(window, command);
                        else if (OrderFormOf(window).Mode() == SendCode::PrintByCommand)
                            PrintByCommand(window, command);
                        else
                            platform::LogWarning("An order form was confirmed for a send that "
                                                 "this program cannot make.");
                    },
                // The form's owner is the window that holds the job's, as a dialog is owned by a
                // top-level window. Asking a child for a window id of its own would make it a
                // native window, which a top-level window that later takes a web view drawn
                // through OpenGL flushes onto a surface made for plain pixels: black, or stale.
                .parentWindow =
                    [&window] { return static_cast<std::uint32_t>(window.window()->winId()); }})
    {
        setObjectName(ObjectName);
    }

    static constexpr const char* ObjectName = "orderForm";
    JobOrderForm form;
};

/// Tells the operator nothing: the library has shown its own message for each failure.
void Report(std::string_view command, HRESULT result)
{
    if (platform::Failed(result))
        platform::LogDebug(
            fmt::format("{} ended with 0x{:08X}.", command, static_cast<std::uint32_t>(result)));
}

} // namespace

WorkOrderFeature& WorkOrderFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<WorkOrderFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new WorkOrderFeature(workspace);
}

WorkOrderFeature::WorkOrderFeature(shell::Workspace& workspace)
    : QObject(&workspace), workspace_(workspace)
{
    FieldDefinition(definitions_);
    AddFrameCommands();
    output::PrintFeature::Of(workspace).OfferOrderForm = [](jobs::JobWindow& window, int command) {
        return OrderFormOf(window).OfferOrderForm(command);
    };
    connect(&workspace, &shell::Workspace::DocumentAdded, this,
            [this](shell::DocumentWindow* document) {
                if (auto* window = dynamic_cast<jobs::JobWindow*>(document))
                    AddJobCommands(*window);
            });
}

bool WorkOrderFeature::StartUp(std::uint32_t frameWindow)
{
    Settings& settings = workspace_.GetStation().Tree();
    LoadCustomFieldDefinitions(CustomFieldDefinitionsPath(), definitions_);
    // New jobs start with the shop's own defaults.
    WorkingValues& values = workspace_.GetStation().Values();
    values.CustomDefaults = DefaultTexts(definitions_);
    if (!values.CustomDefaults.empty())
        LoadJobContactDefaults(settings, values, values.Contact);
    const FolderChooser choose = [this](const std::string& title, const std::string& start) {
        return pui::PromptFolder(workspace_.window(), {.title = pui::ToQt(title), .start = start});
    };
    const std::string folder = settings.GetSettingString(WorkOrderFolderKey);
    if (platform::Failed(objects_.CreateWorkOrderObjects(settings, choose)))
        return false;
    // A folder that the operator chose just now.
    if (settings.GetSettingString(WorkOrderFolderKey) != folder)
        workspace_.GetStation().Config().Keep();
    HRESULT result = objects_.InitWorkOrder(settings, frameWindow, definitions_.fields);
    if (!platform::Failed(result))
        ApplyToLabelFields(objects_, definitions_, workspace_.GetStation().LabelFields());
    if (!platform::Failed(result))
        result = objects_.InitWorkOrderData(settings, frameWindow);
    Report("The work-order start-up", result);
    return !platform::Failed(result);
}

void WorkOrderFeature::AddFrameCommands()
{
    using orderforms::IKzwVuWorkOrder;
    pui::CommandTable& commands = workspace_.Commands();
    commands.Add({.id = cmd::CustomizeOrderForm,
                  .text = "Customize the &Order Form...",
                  .hint = "Choose the fields, titles and colours of the customer's order form",
                  .run = [this] {
                      Report("The order form's customizer",
                             Customize(&IKzwVuWorkOrder::CustomizeOrderForm));
                  }});
    commands.Add({.id = cmd::CustomizeDisketteOrderForm,
                  .text = "Order Form for a &Diskette...",
                  .hint = "Make an order form that customers fill in on their own computers",
                  .run = [this] {
                      Report("The diskette order form's customizer",
                             Customize(&IKzwVuWorkOrder::CustomizeToDisk));
                  }});
}

HRESULT WorkOrderFeature::Customize(HRESULT (orderforms::IKzwVuWorkOrder::*show)())
{
    orderforms::IKzwVuWorkOrder* workOrder = objects_.WorkOrder();
    if (!workOrder)
        return platform::E_UNEXPECTED;
    const Settings& settings = workspace_.GetStation().Tree();
    const auto frame = static_cast<std::uint32_t>(workspace_.window()->winId());
    HRESULT result = InitWorkOrderObject(*workOrder, WorkOrderFolder(settings),
                                         WorkOrderDataFolder(), frame, false);
    if (!platform::Failed(result))
        result = (workOrder->*show)();
    if (result == platform::S_OK)
        result = objects_.InitWorkOrderData(settings, frame);
    return result;
}

void WorkOrderFeature::AddJobCommands(jobs::JobWindow& window)
{
    pui::CommandTable& commands = window.Commands();
    const auto idle = [&window] { return window.CanChange() && !OrderFormOf(window).IsActive(); };
    commands.Add(
        {.id = cmd::EditOrderForm,
         .text = "&Order Form...",
         .hint = "Fill in the customer's order for this job",
         .run = [&window] { Report("The order form", OrderFormOf(window).EditOrderForm()); },
         .enabled = idle});
    const auto view = [&window] {
        Report("The order receipt", OrderFormOf(window).ViewOrderReceipt());
    };
    commands.Add({.id = cmd::ViewOrderReceipt,
                  .text = "Order Recei&pt...",
                  .hint = "Show the receipt of this job's order",
                  .run = view,
                  .enabled = idle});
    commands.Add({.id = cmd::ViewQueuedOrderReceipt,
                  .text = "Order Re&ceipt...",
                  .hint = "Show the receipt of this job's order",
                  .run = view,
                  .enabled = idle});
}

JobOrderForm& OrderFormOf(jobs::JobWindow& window)
{
    auto* form = dynamic_cast<WindowOrderForm*>(
        window.findChild<QObject*>(WindowOrderForm::ObjectName, Qt::FindDirectChildrenOnly));
    if (!form)
        form = new WindowOrderForm(WorkOrderFeature::Of(window.GetWorkspace()), window);
    return form->form;
}

void PrintByCommand(jobs::JobWindow& window, int command)
{
    if (command != NoCommand && !output::JobPrinting::Of(window).PrintByCommand(command))
        platform::Tell(msg::OrderedPrintNotRun(window.GetJob().Title()), platform::Icon::Warning);
}

} // namespace shopfloor::workorders::ui
