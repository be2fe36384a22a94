// The nine named ways of folding, which a finishing plug-in keeps in an ini file of its own.
#pragma once

#include "records/fold_settings.h"

#include <optional>
#include <string>

namespace plugins {

/// Presets count from 0.
class FoldPresets {
public:
    static constexpr int Count = 9;
    /// The place after the named ones holds the settings that the sheet last opened with.
    static constexpr int Current = Count;

    explicit FoldPresets(std::string iniFile) : file_(std::move(iniFile)) {}

    [[nodiscard]] records::FoldSettings Load(int preset) const;
    void Store(int preset, const records::FoldSettings& fold) const;
    /// The first named preset that folds this way, whatever its units.
    [[nodiscard]] std::optional<int> Find(const records::FoldSettings& fold) const;

private:
    std::string file_;
};

} // namespace plugins
