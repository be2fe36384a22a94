// The main program's settings as one object: the tree, the working values and the paper sizes,
// and the order in which they are loaded.
//
// A test or tool gets a station's settings, those of a first start when it is new, in one line:
//
//     auto configuration = shopfloor::Configuration::Start();
//     configuration.Values.Job.AllowAutoRotate = false;
#pragma once

#include "shopfloor/settings/folders.h"
#include "shopfloor/settings/paper_sizes.h"
#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

namespace shopfloor {

class Configuration {
public:
    /// Opens the settings and loads everything, as the only running copy.
    [[nodiscard]] static Configuration Start();

    /// Carries over what the installer left. Deletes nothing, so a second start may do this.
    explicit Configuration(Settings opened);

    /// Loads all values and paper sizes, and empties the converted-files folder unless another
    /// copy is using it.
    void LoadAtStartUp(Instance instance);
    /// Loads the values again after the settings editor was used.
    void Reload();
    /// Writes the settings file and, to match it, the upgrade file. Throws when it cannot.
    void Save();
    /// Saves a change that the operator has confirmed (a dialog's OK, a send that remembers
    /// something) at once, so that a station killed a moment later starts with it. Each file is
    /// replaced whole or not at all. A file that cannot be written is told, and the change still
    /// holds for this run and for the next save.
    void Keep() noexcept;

    Settings Tree;
    WorkingValues Values;
    PaperSizes Papers;

private:
    void LoadSmallerGroups();

    Instance instance_ = Instance::Only;
};

} // namespace shopfloor
