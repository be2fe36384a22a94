#include "shopfloor/output/ui/print_feature.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/modal.h"
#include "plugins/sheets/entry_points.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/destination_choice.h"
#include "shopfloor/output/destinations/attached_plotter.h"
#include "shopfloor/output/ui/banner_page.h"
#include "shopfloor/output/ui/controller_printing.h"
#include "shopfloor/output/ui/job_printing.h"
#include "shopfloor/output/ui/layout_command.h"
#include "shopfloor/output/ui/progress_display.h"
#include "shopfloor/output/ui/system_print.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;
using records::Destination;
using records::PrinterOptions;

constexpr int MostSets = 999;

std::string Picture(const char* name)
{
    return platform::JoinPath(platform::ProgramFolder(), name);
}

template <class Entry, class... Arguments>
bool Call(const platform::Module& plugin, const char* name, Arguments... arguments)
{
    Entry* entry = plugin.Find<Entry>(name);
    return entry != nullptr && entry(arguments...);
}

} // namespace

PrintFeature& PrintFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<PrintFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new PrintFeature(workspace);
}

PrintFeature::PrintFeature(shell::Workspace& workspace)
    : QObject(&workspace), workspace_(workspace), service_(workspace.GetStation())
{
    service_.MakeDisplay = [&workspace] { return MakeProgressDisplay(workspace); };
    service_.PrintToSystemPrinter = [this](RunContext& run) {
        // What a queue prints must not follow the operator's last choice, which may be a file.
        if (run.Request().fromQueue || platform::IsUnattended())
            return output::PrintToSystemPrinter(run, QPrinter(QPrinter::HighResolution));
        return output::PrintToSystemPrinter(run, SystemPrinter());
    };
    InstallControllerPrinting(*this, workspace.GetStation());
    AddFrameCommands();
    connect(&workspace, &shell::Workspace::DocumentAdded, this,
            [this](shell::DocumentWindow* document) {
                auto* window = dynamic_cast<jobs::JobWindow*>(document);
                if (!window)
                    return;
                new JobPrinting(*this, *window);
                AddLayoutCommand(*window, workspace_.GetStation(), service_);
            });
}

PrintFeature::~PrintFeature() = default;

Destination PrintFeature::Selected()
{
    const shell::Station& station = workspace_.GetStation();
    // Another station is no output of this one: it is there while its feature prints on it.
    const auto remembered = static_cast<Destination>(station.Values().Print.DefaultPrinter);
    if (remembered == Destination::LanStation && Hooks(remembered).print)
        return remembered;
    return ChooseDefaultDestination(station.GetOutputs().Enabled(), remembered);
}

void PrintFeature::Select(Destination kind)
{
    SelectForThisRun(kind);
    shell::Station& station = workspace_.GetStation();
    station.Tree().SetSettingInt("PRINT/DEFAULTS/DEFAULTPRINTER", static_cast<int>(kind));
    // At once: the print that the choice comes with may end in a box that stands until a kill.
    station.Config().Keep();
}

void PrintFeature::SelectForThisRun(Destination kind)
{
    workspace_.GetStation().Values().Print.DefaultPrinter = static_cast<int>(kind);
}

bool PrintFeature::ShowOutputProperties(QWidget* owner, Destination kind, PrinterOptions& options,
                                        std::uint32_t& foldDefaults, ui::Form* bannerPage,
                                        const std::string& configuration)
{
    const auto& own = Hooks(kind).properties;
    options.Accepted = own ? own({owner, options, foldDefaults, bannerPage, configuration})
                           : CallPlugin(owner, kind, options, bannerPage);
    if (options.Sets > MostSets)
        options.Sets = 1;
    return options.Accepted;
}

bool PrintFeature::EditStationOptions(QWidget* owner, Destination kind, bool withBanner)
{
    shell::Station& station = workspace_.GetStation();
    WorkingValues& values = station.Values();
    CBannerConfig banner(values.Print.Banner, station, [kind] { return kind; });
    std::uint32_t foldDefaults = PrintRequest::NoFoldDefaults;
    const bool accepted = ShowOutputProperties(owner, kind, StationOptions(kind), foldDefaults,
                                               withBanner ? &banner : nullptr);
    if (const auto& store = Hooks(kind).storeOptions)
        store(StationOptions(kind));
    SavePrinterOptions(station.Tree(), values);
    // Also after Cancel: what the sheet's Apply stored before it holds.
    station.Config().Keep();
    QApplication::beep();
    return accepted;
}

PrinterOptions& PrintFeature::StationOptions(Destination kind)
{
    const auto& own = Hooks(kind).options;
    return own ? own() : workspace_.GetStation().Values().Printer;
}

QPrinter& PrintFeature::SystemPrinter()
{
    if (!systemPrinter_)
        systemPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *systemPrinter_;
}

void PrintFeature::AddFrameCommands()
{
    ui::CommandTable& commands = workspace_.Commands();
    commands.Add(
        {.id = cmd::PrinterSettings,
         .text = "Printer Settin&gs...",
         .icon = "plotter",
         .hint = "Set the options of the selected output",
         .run = [this] { EditStationOptions(&workspace_, Selected(), true); },
         .enabled = [this] { return Selected() != Destination::None && !service_.IsPrinting(); }});
    commands.Add({.id = cmd::PrintSetup,
                  .text = "S&ystem Printer Setup...",
                  .hint = "Choose the paper of the system printer",
                  .run =
                      [this] {
                          QPageSetupDialog dialog(&SystemPrinter(), &workspace_);
                          ui::RunModal(dialog);
                      },
                  .enabled = [this] { return !service_.IsPrinting(); }});
}

bool PrintFeature::CallPlugin(QWidget* owner, Destination kind, PrinterOptions& options,
                              ui::Form* bannerPage)
{
    using namespace plugins;
    const shell::Outputs& outputs = workspace_.GetStation().GetOutputs();
    const auto plugin = outputs.Plugin(kind);
    if (!plugin) {
        // The output's plug-in was there when the program started: silence would look like a
        // declined dialog. Layered documents have no plug-in of their own.
        if (outputs.IsInstalled(kind) && kind != Destination::Publish)
            throw platform::Error(
                "The settings of this output cannot be shown, because its plug-in "
                "does not load. The program's log says why; install the program "
                "again.");
        return false;
    }
    const auto withPicture = [&](const char* entry, const std::uint8_t* device, const char* name) {
        return Call<ViewDeviceProperties>(*plugin, entry, owner, &options, device,
                                          Picture(name).c_str(), bannerPage);
    };

    switch (kind) {
    case Destination::Xerox:
        return Call<ViewPlainProperties>(*plugin, "View8845Properties", owner, &options);
    case Destination::Wuq:
        return Call<ViewPlainProperties>(*plugin, "ViewQ250Properties", owner, &options);
    case Destination::Qyv:
    case Destination::Marjel: {
        AttachedPlotter* plotter = service_.Plotter();
        const auto status = plotter ? plotter->ReadStatus(kind) : std::nullopt;
        return withPicture("ViewQ250Properties", status ? status->data() : nullptr,
                           kind == Destination::Qyv ? "Q250.BMP" : "Q230.BMP");
    }
    case Destination::RasterFile: {
        const bool klv = shell::ReadGroup4OutOption() == shell::Group4OutOption::Set;
        return Call<ViewRasterProperties>(
            *plugin, "ViewProperties", owner, &options, klv ? KlvRasterMode : 0,
            Picture(klv ? "KLVG4.BMP" : "Q210.BMP").c_str(), klv ? nullptr : bannerPage);
    }
    case Destination::NetworkPlotter:
        return Call<ViewNetworkProperties>(*plugin, "ViewXesProperties", owner, &options,
                                           Picture("Xerox8830.BMP").c_str(), bannerPage);
    case Destination::Hpgl2: return withPicture("ViewProperties", nullptr, "HPGL.BMP");
    case Destination::PostScript: return withPicture("ViewProperties", nullptr, "V305.BMP");
    default: return false;
    }
}

} // namespace shopfloor::output
