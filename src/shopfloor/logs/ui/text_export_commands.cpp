#include "shopfloor/logs/ui/text_export_commands.h"

#include "platform/ui/command_table.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/platform_ui.h"

#include <fmt/format.h>

namespace shopfloor::logs {

void AddTextExportCommands(platform::ui::CommandTable& commands,
                           const std::function<void(char separator)>& exportAs)
{
    commands.Add({.id = command::ExportComma,
                  .text = "Export as &Comma-Separated Text...",
                  .run = [exportAs] { exportAs(','); }});
    commands.Add({.id = command::ExportTab,
                  .text = "Export as &Tab-Separated Text...",
                  .run = [exportAs] { exportAs('\t'); }});
}

QString TextExportFilter()
{
    return platform::ui::ToQt(
        fmt::format("{}|*.txt|{}|*.*||", msg::TextFiles.wording, msg::AllFiles.wording));
}

} // namespace shopfloor::logs
