#include "shopfloor/settings/transfer_methods.h"

#include "platform/ini_file.h"
#include "shopfloor/settings/profile.h"
#include "shopfloor/settings/queue_list.h"

#include <fmt/format.h>

namespace shopfloor {

namespace {

constexpr int NoScript = -1;

/// Where the legacy profile keeps the name of a method's script.
std::string ScriptSection(std::size_t index)
{
    return fmt::format("COMM/METHOD{}/SCRIPT", index);
}

void Store(Configuration& configuration)
{
    SaveQueueList(configuration.Tree, configuration.Values);
    configuration.Keep();
}

} // namespace

bool AddTransferMethod(Configuration& configuration, TransferMethod method)
{
    WorkingValues& values = configuration.Values;
    auto& table = values.Transfer.TransferMethodTable;
    const std::size_t count = values.Transfer.MethodCount();
    if (count >= table.size() || method.Name.empty())
        return false;
    table[count] = std::move(method);
    Store(configuration);
    return true;
}

void ReplaceTransferMethod(Configuration& configuration, std::size_t index, TransferMethod method)
{
    WorkingValues& values = configuration.Values;
    if (index >= values.Transfer.MethodCount() || method.Name.empty())
        return;
    values.Transfer.TransferMethodTable[index] = std::move(method);
    Store(configuration);
}

void DeleteTransferMethod(Configuration& configuration, std::size_t index)
{
    TransferValues& transfer = configuration.Values.Transfer;
    auto& table = transfer.TransferMethodTable;
    const std::size_t count = transfer.MethodCount();
    if (index >= count)
        return;

    for (std::size_t place = index; place + 1 < count; ++place)
        table[place] = std::move(table[place + 1]);
    table[count - 1] = {};

    if (transfer.LastScript == static_cast<int>(index))
        transfer.LastScript = NoScript;
    else if (transfer.LastScript > static_cast<int>(index))
        --transfer.LastScript;

    const std::size_t remaining = count - 1;
    platform::IniFile::Update(ProgramProfile, [&](platform::IniFile& profile) {
        // The first method's script name is the terminal's, which is kept elsewhere.
        for (std::size_t place = std::max<std::size_t>(index, 1); place <= remaining; ++place)
            profile.SetString(ScriptSection(place), "ScriptName", table[place].ScriptName);
        const std::string terminal = fmt::format("TERMINAL{}", remaining);
        for (const char* entry : {"Script", "Exe Name", "ScriptName", "Exe Args"})
            profile.SetString(terminal, entry, "");
        WriteProfileYesNo(profile, terminal, "Compression", false);
    });
    Store(configuration);
}

std::string DescribeTransferMethod(const TransferMethod& method)
{
    std::string text = method.Name;
    if (!method.Script.empty())
        text += " -x" + method.Script;
    if (!method.Arguments.empty())
        text += " " + method.Arguments;
    return text;
}

} // namespace shopfloor
