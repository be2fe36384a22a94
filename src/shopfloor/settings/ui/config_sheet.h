// The configuration sheet: the program-wide settings on seven pages. Every Apply, and OK, puts
// the whole set into the settings; OK then writes the settings file.
#pragma once

#include "platform/ui/form_dialog.h"
#include "shopfloor/settings/config_fields.h"

#include <vector>

namespace shopfloor::shell {
class Station;
class Workspace;
} // namespace shopfloor::shell

namespace shopfloor {

class CCustPaperSizeConfig;
class CConfigPropertyPageGeneral;

class Config final : public platform::ui::Sheet {
    Q_OBJECT
public:
    /// The pages in tab order.
    enum Page {
        GeneralPage,
        TransferPage,
        JobDefaultsPage,
        FolderPage,
        PostScriptPage,
        CadPage,
        PaperPage
    };

    Config(shell::Station& station, QWidget* parent);

    /// Puts what the pages hold into the program's values and the settings tree. A key that the
    /// server refuses is reported, with the sheet left open.
    void Save();

protected:
    /// Only the pages that were shown apply, as their windows are made on first showing.
    bool TakesPart(const platform::ui::Form& page) const override;

private:
    shell::Station& station_;
    ConfigFields fields_;
    CConfigPropertyPageGeneral* general_ = nullptr;
    CCustPaperSizeConfig* papers_ = nullptr;
    std::vector<const platform::ui::Form*> pages_;
    std::vector<bool> shown_;
};

/// Adds the Options command, which opens the sheet unless the settings are locked.
void InstallConfiguration(shell::Workspace& workspace);

} // namespace shopfloor
