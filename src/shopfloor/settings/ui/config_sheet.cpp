#include "shopfloor/settings/ui/config_sheet.h"

#include "shopfloor/settings/ui/config_pages.h"
#include "shopfloor/settings/ui/job_defaults_page.h"
#include "shopfloor/settings/ui/paper_page.h"
#include "shopfloor/settings/ui/transfer_page.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

#include <algorithm>

namespace shopfloor {

Config::Config(shell::Station& station, QWidget* parent)
    : Sheet("Options", parent), station_(station), fields_(ConfigFields::Load(station.Config()))
{
    Configuration& configuration = station.Config();
    auto general = std::make_unique<CConfigPropertyPageGeneral>(
        fields_.General, configuration.Values.Job.FoldEnabled,
        [&station] { return station.BindLedgerForSettings(); });
    general_ = general.get();
    auto papers = std::make_unique<CCustPaperSizeConfig>(configuration.Papers,
                                                         [this] { return general_->ShownUnits(); });
    papers_ = papers.get();

    const auto add = [this](std::unique_ptr<platform::ui::Form> page) {
        pages_.push_back(page.get());
        AddPage(std::move(page));
    };
    add(std::move(general));
    add(std::make_unique<CConfigPropertyPageTerminal>(configuration));
    // The border texts keep the units of the opening; a size of its own shows in those of now.
    add(std::make_unique<CConfigPropertyJobDefault>(
        fields_.JobDefaults, fields_.UnitsAtOpen,
        [this] { return papers_->BuildPendingPaperList(); },
        [this] { return general_->ShownUnits(); }));
    add(std::make_unique<CConfigDir>(fields_.Folders));
    add(std::make_unique<CConfigPropertyPagePostscript>(fields_.PostScript));
    add(std::make_unique<CConfigPropertyPageTarnix>(fields_.Cad));
    add(std::move(papers));
    shown_.assign(pages_.size(), false);
    shown_.front() = true;
    connect(this, &Sheet::PageShown, this, [this](int index) {
        if (index >= 0 && index < std::ssize(shown_))
            shown_[static_cast<std::size_t>(index)] = true;
    });

    OnApply([this] { Save(); });
}

void Config::Save()
{
    // The folder page has checked its folders before: a missing one that was not created does
    // not stop the save.
    fields_.Save(station_.Config());
    // Apply is a confirmation too: the sheet may stay open until the station is killed.
    station_.Config().Keep();
}

bool Config::TakesPart(const platform::ui::Form& page) const
{
    const auto found = std::ranges::find(pages_, &page);
    return found != pages_.end() && shown_[static_cast<std::size_t>(found - pages_.begin())];
}

void InstallConfiguration(shell::Workspace& workspace)
{
    shell::Station& station = workspace.GetStation();
    workspace.Commands().Add(
        {.id = cmd::Options,
         .text = "Optio&ns...",
         .icon = "settings",
         .hint = "Change units, folders, job defaults, conversions and paper sizes",
         .run =
             [&workspace, &station] {
                 if (station.Values().General.SystemLocked)
                     return;
                 // OK, like Apply, has written the settings file.
                 Config(station, &workspace).Run();
                 emit workspace.SettingsChanged();
             },
         .enabled = [&station] { return !station.Values().General.SystemLocked; }});
}

} // namespace shopfloor
