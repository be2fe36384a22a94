#include "records/fold_presets.h"

#include "platform/ini_file.h"

namespace records {
namespace {

constexpr std::pair<const char*, int FoldSettings::*> Keys[] = {
    {"FolderOptions", &FoldSettings::FolderOptions},
    {"FoldMethod", &FoldSettings::FoldMethod},
    {"FoldOrientation", &FoldSettings::FoldOrientation},
    {"FoldBinding", &FoldSettings::FoldBinding},
    {"FoldWidth", &FoldSettings::FoldWidth},
    {"FoldHeight", &FoldSettings::FoldHeight},
    {"FoldUnits", &FoldSettings::FoldUnits}};

std::string SectionOf(int preset)
{
    return fmt::format("FOLDER{}", preset + 1);
}

} // namespace

FoldSettings FoldPresets::Load(int preset) const
{
    const auto ini = platform::IniFile::Load(file_);
    FoldSettings fold;
    for (const auto& [key, field] : Keys)
        fold.*field = ini.GetInt(SectionOf(preset), key);
    return fold;
}

void FoldPresets::Store(int preset, const FoldSettings& fold) const
{
    platform::IniFile::Update(file_, [&](platform::IniFile& ini) {
        for (const auto& [key, field] : Keys)
            ini.SetInt(SectionOf(preset), key, fold.*field);
    });
}

std::optional<int> FoldPresets::Find(const FoldSettings& fold) const
{
    for (int preset = 0; preset < Count; ++preset) {
        FoldSettings stored = Load(preset);
        stored.FoldUnits = fold.FoldUnits;
        if (stored == fold)
            return preset;
    }
    return std::nullopt;
}

} // namespace records
