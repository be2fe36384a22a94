// The controls of a fold record, with the limits of the folders and the nine presets. The finishing
// plug-ins and the main program's layout sheet each build their folder page on it.
#pragma once

#include "platform/ui/form.h"
#include "records/fold_presets.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace plugins {

class FoldPage : public platform::ui::Form {
    Q_OBJECT
public:
    enum FolderOption { NotFolded, Folded, Punched, Reinforced, FirstFoldOnly };
    enum ShownUnits { Inches, Millimetres };

    /// From 0; -1 for none.
    [[nodiscard]] int SelectedPreset() const;
    /// The values of the controls, with the folder's units of the last record shown.
    [[nodiscard]] records::FoldSettings ShownFold() const;
    /// Puts a record into the controls.
    void ShowFold(const records::FoldSettings& fold);

protected:
    explicit FoldPage(std::string presetFile);

    /// The option, method and orientation groups.
    void AddFoldChoices();
    /// The packet's width and length, the binding edge and the units they are shown in.
    void AddPacketSize(bool metric);
    /// The list of presets and the button that saves one.
    void AddPresets();
    void ApplyLimits();
    [[nodiscard]] bool ShowsMillimetres() const;
    /// The folder's units that a preset chosen from the list is shown with.
    [[nodiscard]] virtual int UnitsOfChosenPreset() const;

    records::FoldPresets presets_;
    /// What was last put into the controls, with the folder's own units.
    records::FoldSettings fold_;

    std::vector<QWidget*> groups_;
    QButtonGroup* option_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QButtonGroup* orientation_ = nullptr;
    QButtonGroup* units_ = nullptr;
    QCheckBox* binding_ = nullptr;
    platform::ui::LengthEdit* margin_ = nullptr;
    platform::ui::LengthEdit* width_ = nullptr;
    platform::ui::LengthEdit* height_ = nullptr;
    QComboBox* preset_ = nullptr;
};

} // namespace plugins
