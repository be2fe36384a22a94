// Nine numbered ways of folding, in an ini file: the program and each finishing plug-in have one.
#pragma once

#include "records/fold_settings.h"

#include <optional>
#include <string>

namespace records {

/// Presets count from 0.
class FoldPresets {
public:
    static constexpr int Count = 9;
    /// The place after the named ones holds the settings that the sheet last opened with.
    static constexpr int Current = Count;

    explicit FoldPresets(std::string iniFile) : file_(std::move(iniFile)) {}

    [[nodiscard]] FoldSettings Load(int preset) const;
    void Store(int preset, const FoldSettings& fold) const;
    /// The first named preset that folds this way, whatever its units.
    [[nodiscard]] std::optional<int> Find(const FoldSettings& fold) const;

private:
    std::string file_;
};

} // namespace records
