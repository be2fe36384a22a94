#include "shopfloor/settings/queue_list.h"

#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "prefhost/plain_value.h"
#include "shopfloor/settings/exchange.h"
#include "uistrings/prefhost.h"

#include <algorithm>
#include <fmt/format.h>

namespace shopfloor {

namespace {

constexpr std::size_t NameSize = 32;
constexpr std::size_t ArgumentsSize = 260;
constexpr std::size_t TerminalArgumentsSize = 128;

const std::string LastProjectKey = "KESTERLY/KESTERLYMRU/LASTKESTERLY";
const std::string ProjectsKey = "KESTERLY/KESTERLYMRU/KESTERLYPATHS";
const KeyDefinition ProjectsDefinition = {"FILELIST | <EMPTY> | VIEW_NEVER | "};

void ListLastChoices(Exchange&& exchange, int& queue, int& script)
{
    exchange.Number({"QUEUE/SETTINGS/LASTQUEUE"}, queue);
    exchange.Number({"JOB/DEFAULTS/JOBINFO/LASTSCRIPT"}, script);
}

/// Only saving creates the keys of queues and methods, so that the editor shows no empty ones.
Key KeyToCreate(bool create, std::string path, KeyDefinition definition)
{
    return {std::move(path), {}, create ? std::optional(std::move(definition)) : std::nullopt};
}

void ListQueue(Exchange& exchange, bool create, std::size_t index, QueueEntry& queue)
{
    const auto key = [&](std::string_view name) {
        return KeyToCreate(create, fmt::format("QUEUE/QUEUELIST/{}{}", name, index + 1),
                           {"STRING | <EMPTY> | VIEW_NEVER | "});
    };
    exchange.Path(key("QUEUE"), queue.Path);
    exchange.Text(key("QUEUENAME"), queue.Name, NameSize);
}

std::string MethodKey(std::size_t index)
{
    return fmt::format("COMM/METHOD{}", index);
}

void ListMethod(Exchange& exchange, bool create, std::size_t index, TransferMethod& method)
{
    const auto key = [&](const char* leaf, const char* definition, TextNumber name,
                         TextNumber description) {
        return KeyToCreate(create, MethodKey(index) + leaf,
                           {definition, prefhost::IconTransfer, name, description});
    };
    constexpr auto Text = "STRING | <EMPTY> | VIEW_ALWAYS | |";
    constexpr auto File = "FILE | <EMPTY> | VIEW_ALWAYS | |";
    exchange.Text(key("/EXE_NAME", Text, msg::TransferMethodName, msg::TransferMethodNameHelp),
                  method.Name, NameSize);
    exchange.Path(key("/EXE_FILE", File, msg::TransferProgram, msg::TransferProgramHelp),
                  method.Program);
    exchange.Text(key("/EXE_ARGS", Text, msg::TransferArguments, 0), method.Arguments,
                  ArgumentsSize);
    exchange.Path(key("/SCRIPT", File, msg::TransferScript, msg::TransferScriptHelp),
                  method.Script);
    exchange.Flag(key("/COMPRESSION", "CHECK | <EMPTY> | VIEW_READONLY | |",
                      msg::TransferCompression, msg::TransferCompressionHelp),
                  method.Compression);
}

void LoadMethods(TreeLoader& loader, TransferValues& transfer)
{
    const TerminalSettings& terminal = transfer.Terminal;
    const auto profile = platform::IniFile::Load(ProgramProfile);
    auto& table = transfer.TransferMethodTable;
    table = {};

    ListMethod(loader, false, 0, table[0]);
    table[0].ScriptName = terminal.Name;
    if (table[0].Name.empty() && table[0].Program.empty()) {
        table[0].Name = terminal.Name;
        table[0].Compression = true;
        if (!terminal.Command.empty())
            table[0].Program = terminal.Folder + "\\" + terminal.Command;
    }

    for (std::size_t index = 1; index < table.size(); ++index) {
        TransferMethod& method = table[index];
        ListMethod(loader, false, index, method);
        IniLoader(profile, MethodKey(index) + "/SCRIPT")
            .Text({"", "ScriptName"}, method.ScriptName, NameSize);
        if (method.Name.empty() && method.Script.empty())
            break;
        if (method.Name.empty())
            method.Name = "PqzModem";
        if (method.Program.empty())
            method.Program = terminal.Folder + "\\PqzModem.exe";
    }
}

} // namespace

std::size_t TransferValues::MethodCount() const
{
    const auto unnamed = std::ranges::find(TransferMethodTable, "", &TransferMethod::Name);
    return static_cast<std::size_t>(unnamed - TransferMethodTable.begin());
}

void LoadTerminalSettings(Settings& settings, WorkingValues& values)
{
    ListLastChoices(TreeLoader(settings), values.Queues.LastQueue, values.Transfer.LastScript);

    const auto profile = platform::IniFile::Load(ProgramProfile);
    IniLoader loader(profile, "TERMINAL");
    TerminalSettings& terminal = values.Transfer.Terminal;
    loader.Text({"", "TerminalName"}, terminal.Name, NameSize);
    loader.Path({"", "TerminalCommand"}, terminal.Command);
    loader.Path({"", "TerminalDirectory"}, terminal.Folder);
    loader.Text({"", "TerminalSendOne"}, terminal.SendOneArguments, TerminalArgumentsSize, "-s");
    loader.Number({"", "Compression"}, terminal.Compression, 10);
    loader.Number({"", "CType"}, terminal.Type);
    values.Transfer.TransferMethodTable[0].ScriptName = terminal.Name;
}

void LoadQueueList(Settings& settings, WorkingValues& values)
{
    TreeLoader loader(settings);
    std::vector<QueueEntry>& queues = values.Queues.QueueList;
    queues.clear();
    while (queues.size() < QueueValues::MaxQueues) {
        QueueEntry queue;
        ListQueue(loader, false, queues.size(), queue);
        if (queue.Path.empty() || queue.Name.empty())
            break;
        queues.push_back(std::move(queue));
    }
    LoadMethods(loader, values.Transfer);
}

void SaveQueueList(Settings& settings, const WorkingValues& values)
{
    QueueValues queues = values.Queues;
    TransferValues transfer = values.Transfer;
    ListLastChoices(TreeSaver(settings), queues.LastQueue, transfer.LastScript);

    // Both lists end with an empty entry, or those of an earlier, longer list would come back.
    TreeSaver saver(settings);
    queues.QueueList.resize(std::min(queues.QueueList.size() + 1, QueueValues::MaxQueues));
    for (std::size_t index = 0; index < queues.QueueList.size(); ++index)
        ListQueue(saver, true, index, queues.QueueList[index]);

    const std::size_t methods =
        std::min(transfer.MethodCount() + 1, transfer.TransferMethodTable.size());
    for (std::size_t index = 0; index < methods; ++index) {
        settings.SetValues(MethodKey(index), {"KEY | <EMPTY> | VIEW_ALWAYS", prefhost::IconTransfer,
                                              msg::TransferMethod});
        ListMethod(saver, true, index, transfer.TransferMethodTable[index]);
    }
}

void LoadKesterlyHistory(Settings& settings, KesterlyHistory& history)
{
    for (const char* section : {"KESTERLY", "KESTERLY/KESTERLYMRU"})
        settings.SetValues(section, {"KEY| <EMPTY>| VIEW_NEVER"});
    history.LastProject = platform::LeadingInteger(
        settings.GetValues(LastProjectKey, {"INT | <EMPTY> | VIEW_NEVER | 0"}));

    const std::string projects = settings.GetValues(ProjectsKey, ProjectsDefinition);
    history.Projects.clear();
    for (std::size_t number = 1; number <= KesterlyHistory::MaxProjects; ++number) {
        std::string project = GetTextField(projects, number, '|');
        if (project.empty())
            break;
        history.Projects.push_back(std::move(project));
    }
}

void SaveKesterlyHistory(Settings& settings, const KesterlyHistory& history)
{
    settings.SetSettingInt(LastProjectKey, history.LastProject);
    std::string projects;
    for (std::size_t i = 0; i < std::min(history.Projects.size(), KesterlyHistory::MaxProjects);
         ++i)
        projects += history.Projects[i] + " | ";
    settings.SetValues(ProjectsKey, ProjectsDefinition, projects);
}

std::string GetTextField(std::string_view text, std::size_t number, char separator)
{
    return std::string(prefhost::GetToken(text, static_cast<int>(number), separator));
}

} // namespace shopfloor
