// Small dialogs that several parts of the main program share. Each gives nothing, or false, when
// the operator cancels or is not there.
#pragma once

#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"

#include <optional>
#include <string>

class QWidget;

namespace shopfloor {
struct TransferMethod;
}

namespace shopfloor::shell {

struct AccountingIds;

/// Asks where a file is that a drawing refers to, until the operator has had enough of that.
class MissingFilePrompt {
public:
    enum class Outcome { Retry, Skip, Cancel };

    /// For `Retry`, `path` is the one that the operator gave.
    Outcome Ask(QWidget* owner, std::string& path);
    /// A print or conversion run begins: "skip for this run" no longer holds.
    void StartRun() { skipMissingFilesThisRun_ = false; }

private:
    bool skipAllMissingFiles_ = false;
    bool skipMissingFilesThisRun_ = false;
};

/// The printer controller has no use for the job counter.
bool EditCounters(QWidget* owner, AccountingIds& counters, bool hideJob);

/// One entry of the table of transfer methods; an entry without a name is a new one.
bool EditTransferMethod(QWidget* owner, TransferMethod& method);

/// True when the operator may use the queue: it is local, has no password, or the password was
/// given within three attempts. `password` is the one that the queue's settings hold for this use.
bool CheckQueueAdministration(QWidget* owner, const std::string& queuePath,
                              const std::string& password);
/// The same for a local queue too.
bool AskQueuePassword(QWidget* owner, const std::string& queuePath, const std::string& password);

std::optional<std::string> AskUnlockPassword(QWidget* owner);
/// Asks twice. Entries that differ by more than case are complained about, and give nothing.
std::optional<std::string> AskNewPassword(QWidget* owner);

/// One line of at most 79 characters.
std::optional<std::string> AskText(QWidget* owner, const platform::ui::Label& title,
                                   const platform::ui::Label& label, std::string text = {});

/// For choosing a program, such as the one that opens files of an unknown type.
platform::ui::FilePrompt ProgramPrompt();

} // namespace shopfloor::shell
