#include "plugins/ctlrprops/fold_configuration.h"

#include "platform/ini_file.h"

#include <fmt/format.h>

namespace plugins {
namespace {

constexpr const char* Profile = "CtlrProps.ini";

void ForEachKey(FoldConfiguration& values, auto visit)
{
    visit("ZKPFolding", values.folding);
    visit("ZKPFoldingMethod", values.method);
    visit("ZKPPunch", values.punch);
    visit("ZKPReinforce", values.reinforce);
    visit("ZKPFirstFold", values.firstFoldOnly);
    visit("ZKPBindingEdge", values.edgeOn);
    visit("ZKPEdge", values.edge);
    visit("ZKPCustomFold", values.customFold);
    visit("ZKPWidth", values.width);
    visit("ZKPHeight", values.height);
    visit("ZKPOrientation", values.automaticOrientation);
    visit("ZKPLeading", values.leadingOn);
    visit("ZKPLeadingValue", values.leading);
    visit("ZKPTrailing", values.trailingOn);
    visit("ZKPTrailingValue", values.trailing);
    visit("ZKPCutMethod", values.cutMethod);
    visit("ZKPCutLength", values.cutInches);
    visit("ZKPCutLength2", values.cutHundredths);
    visit("ZKPDeliverySelection", values.delivery);
}

} // namespace

FoldConfiguration FoldConfigurations::Load(int index) const
{
    const auto ini = platform::IniFile::Load(Profile);
    FoldConfiguration values;
    ForEachKey(values, [&](const char* key, auto& value) {
        value = ini.GetInt(SectionOf(index), key, value);
    });
    return values;
}

void FoldConfigurations::Store(int index, FoldConfiguration values) const
{
    platform::IniFile::Update(Profile, [&](platform::IniFile& ini) {
        ForEachKey(values,
                   [&](const char* key, int value) { ini.SetInt(SectionOf(index), key, value); });
    });
}

std::string FoldConfigurations::SectionOf(int index) const
{
    return index == 0 && !owner_.empty() ? fmt::format("ZKPFoldConfig0_{}", owner_)
                                         : fmt::format("ZKPFoldConfig{}", index);
}

} // namespace plugins
