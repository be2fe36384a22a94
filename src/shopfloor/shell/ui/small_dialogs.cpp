#include "shopfloor/shell/ui/small_dialogs.h"

#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "shopfloor/shell/queue_access.h"
#include "shopfloor/shell/station.h"
#include "uistrings/shell.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

constexpr int LongestPath = 259;
constexpr int LongestPassword = 9;
constexpr int LongestText = 79;
constexpr int LongestMethodName = 31;
constexpr int LongestMethodPath = 256;
constexpr int LongestArguments = 128;
constexpr int HighestCount = 32'000'000;

std::optional<std::string> AskPassword(QWidget* owner, const ui::Label& title,
                                       const ui::Label& note, const ui::Label& label)
{
    std::string password;
    ui::FormDialog dialog(title, owner);
    dialog.Fields().AddNote("note", note);
    dialog.Fields().AddPassword("password", label, password, LongestPassword);
    return dialog.Run() ? std::optional(password) : std::nullopt;
}

} // namespace

MissingFilePrompt::Outcome MissingFilePrompt::Ask(QWidget* owner, std::string& path)
{
    if (skipAllMissingFiles_ || skipMissingFilesThisRun_ || platform::IsUnattended() ||
        !ui::OperatorPresent())
        return Outcome::Skip;

    ui::FormDialog dialog("Missing File", owner);
    dialog.Fields().AddNote("note", "The drawing refers to a file that cannot be found. Say where "
                                    "it is, or go on without it.");
    dialog.Fields().AddPath("path", "&File:", path, ui::PathKind::ExistingFile,
                            {.title = msg::LocateFileTitle}, LongestPath);

    bool skipped = false;
    const auto addSkip = [&](const char* name, const char* text, bool* remembered) {
        dialog.AddButton(name, text, [&, remembered] {
            skipped = *remembered = true;
            dialog.reject();
        });
    };
    addSkip("skip", "&Skip", &skipped);
    addSkip("skipRun", "Skip in This &Run", &skipMissingFilesThisRun_);
    addSkip("skipAll", "&Never Ask", &skipAllMissingFiles_);

    if (dialog.Run())
        return Outcome::Retry;
    return skipped ? Outcome::Skip : Outcome::Cancel;
}

bool EditCounters(QWidget* owner, AccountingIds& counters, bool hideJob)
{
    ui::FormDialog dialog("Counters", owner);
    ui::Form& form = dialog.Fields();
    const auto add = [&](const char* name, const char* label, int& value, const ui::Label& tip) {
        QSpinBox* field = form.AddNumber(name, label, value, 0, HighestCount);
        field->setToolTip(tip);
        return field;
    };
    add("account", "&Account:", counters.account, msg::FirstCounterTip);
    QSpinBox* job = add("job", "&Job:", counters.job, msg::SecondCounterTip);
    add("user", "&User:", counters.user, msg::ThirdCounterTip);
    if (hideJob)
        form.SetRowVisible(job, false);
    return dialog.Run();
}

bool EditTransferMethod(QWidget* owner, TransferMethod& method)
{
    ui::FormDialog dialog(
        method.Name.empty() ? ui::Label("New Transfer Method") : msg::EditMethodTitle, owner);
    ui::Form& form = dialog.Fields();
    auto* name = form.AddText("name", "&Name:", method.Name, LongestMethodName);
    auto* program = form.AddPath("program", "&Program:", method.Program, ui::PathKind::ExistingFile,
                                 ProgramPrompt(), LongestMethodPath);
    form.AddText("arguments", "&Arguments:", method.Arguments, LongestArguments);
    form.AddPath("script", "&Script:", method.Script, ui::PathKind::ExistingFile,
                 {.title = "Choose a Script", .filter = "Scripts|*.SCR||"}, LongestMethodPath);
    bool compression = true;
    form.AddCheck("compression", "&Compress the job", compression)->setEnabled(false);
    form.Require(
        name, [name] { return !name->text().isEmpty(); }, msg::MethodIncomplete);
    form.Require(
        program, [program] { return !program->Path().empty(); }, msg::MethodIncomplete);
    dialog.OnApply([&] { method.Compression = compression; });
    return dialog.Run();
}

bool CheckQueueAdministration(QWidget* owner, const std::string& queuePath,
                              const std::string& password)
{
    return !IsOnNetworkDrive(queuePath) || AskQueuePassword(owner, queuePath, password);
}

bool AskQueuePassword(QWidget* owner, const std::string& queuePath, const std::string& password)
{
    return CheckQueuePassword(password, [&] {
        return AskPassword(owner, "Queue Password", "This queue is protected:\n" + queuePath,
                           "&Password:");
    });
}

std::optional<std::string> AskUnlockPassword(QWidget* owner)
{
    return AskPassword(owner, msg::UnlockTitle, "The settings of this station are locked.",
                       msg::UnlockLabel);
}

std::optional<std::string> AskNewPassword(QWidget* owner)
{
    std::string password;
    std::string confirmation;
    ui::FormDialog dialog("Lock Settings", owner);
    ui::Form& form = dialog.Fields();
    form.AddNote("note", "Nobody can change the settings of this station without this password.");
    auto* first = form.AddPassword("password", "&Password:", password, LongestPassword);
    auto* second = form.AddPassword("confirmation", "&Confirm:", confirmation, LongestPassword);
    // A mistyped confirmation keeps the dialog open, to be typed again.
    form.Require(
        second,
        [first, second] {
            return platform::EqualsNoCase(ui::FromQt(first->text()), ui::FromQt(second->text()));
        },
        "The two passwords differ. Type the same password twice.");
    return dialog.Run() ? std::optional(password) : std::nullopt;
}

std::optional<std::string> AskText(QWidget* owner, const ui::Label& title, const ui::Label& label,
                                   std::string text)
{
    ui::FormDialog dialog(title, owner);
    dialog.Fields().AddText("text", label, text, LongestText);
    return dialog.Run() ? std::optional(text) : std::nullopt;
}

ui::FilePrompt ProgramPrompt()
{
    return {.title = "Choose a Program", .filter = msg::ProgramFilter};
}

} // namespace shopfloor::shell
