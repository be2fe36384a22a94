#include "shopfloor/settings/configuration.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "shopfloor/settings/contact_defaults.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/settings/migration.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/settings/queue_list.h"

namespace shopfloor {

Configuration Configuration::Start()
{
    Configuration configuration(Settings::Open());
    configuration.LoadAtStartUp(Instance::Only);
    return configuration;
}

Configuration::Configuration(Settings opened) : Tree(std::move(opened))
{
    MigrateOldSettings(Tree, Values);
    if (Tree.IsNew())
        SetUpNewStation(Tree);
    Values.Job.FoldEnabled = Tree.GetFoldDefault();
}

void Configuration::LoadAtStartUp(Instance instance)
{
    instance_ = instance;

    Values.Contact = EmptyContactDefaults();
    LoadJobContactDefaults(Tree, Values, Values.Contact);

    // Saving straight after loading puts every clamped or derived value into the tree.
    LoadGlobalPrinterOptions(Tree, Values);
    LoadDrawingDefaults(Tree, Values);
    SaveJobDefaults(Tree, Values);
    SaveCadPlotDefaults(Tree, Values.Cad);
    LoadGlobalSettings(Tree, Values);
    SaveGlobalSettings(Tree, Values);

    // Whether or not the upgrade file named the folder, its files are left over from the last run.
    Values.Folders.Converted.clear();
    LoadSmallerGroups();
    SavePlotResolutions(Tree, Values.Input);
    SaveViewerSettings(Tree, Values.Viewer);
    Papers.LoadPaperSizes();
}

void Configuration::Reload()
{
    LoadUnitsSetting(Tree, Values);
    Values.Job.FoldEnabled = Tree.GetFoldDefault();

    LoadJobContactDefaults(Tree, Values, Values.Contact);
    LoadGlobalPrinterOptions(Tree, Values);
    LoadDrawingDefaults(Tree, Values);
    LoadGlobalSettings(Tree, Values);
    LoadSmallerGroups();
}

void Configuration::Save()
{
    Tree.Save();
    WriteUpgradeFile(Tree, Values);
}

void Configuration::Keep() noexcept
{
    platform::Guarded([this] {
        try {
            Save();
        } catch (const platform::Error& failure) {
            platform::Tell(failure.GetMessage(), platform::Icon::Warning);
        }
    });
}

void Configuration::LoadSmallerGroups()
{
    LoadTerminalSettings(Tree, Values);
    LoadQueueList(Tree, Values);
    LoadKesterlyHistory(Tree, Values.Kesterly);
    LoadPlotResolutions(Tree, Values.Input);
    LoadViewerSettings(Tree, Values.Viewer);
    LoadAsciiSettings(Tree, Values.Input);
    LoadDefaultDirectories(Tree, Values, instance_);
    LoadScanSettings(Tree, Values.Scan);
}

} // namespace shopfloor
