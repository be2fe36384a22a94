// How libraries tell and ask the operator. A program with windows installs a sink that shows the
// box; without one, and in unattended mode, the box is logged and answers itself.
#pragma once

#include "platform/message.h"

#include <string>

namespace platform {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Error, Question, Warning, Information };

/// The numbers are the ones that exported functions pass on.
enum class Answer { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

struct Box {
    Message message;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string caption = {}; ///< Empty for the program's title.
    int defaultButton = 0;    ///< Counted from the first button.
};

class MessageSink {
public:
    virtual ~MessageSink() = default;

    /// Called on any thread; returns when the operator has answered.
    virtual Answer Show(const Box& box) = 0;
};

/// Installs the process's sink, or none, and gives the previous one. The sink must outlive the
/// threads that may be using it.
MessageSink* SetMessageSink(MessageSink* sink);

void SetUnattended(bool unattended);
bool IsUnattended();

class ScopedUnattended {
public:
    ScopedUnattended() { SetUnattended(true); }
    ScopedUnattended(const ScopedUnattended&) = delete;
    ScopedUnattended& operator=(const ScopedUnattended&) = delete;
    ~ScopedUnattended() { SetUnattended(before_); }

private:
    bool before_ = IsUnattended();
};

/// A box with no icon and no other default than its first button answers Yes, Ignore or (to
/// Retry/Cancel) Cancel. Every other box answers Ok, which is neither Yes nor No: a question that
/// carries a warning is never agreed to in the operator's absence.
Answer UnattendedAnswer(const Box& box);

Answer Show(const Box& box);

void Tell(const Message& message, Icon icon = Icon::Warning);
[[nodiscard]] Answer Ask(const Message& message, Buttons buttons, Icon icon = Icon::None);

} // namespace platform
