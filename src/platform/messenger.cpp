#include "platform/messenger.h"

#include "platform/log.h"

#include <fmt/format.h>

#include <array>
#include <atomic>

namespace platform {
namespace {

std::atomic<MessageSink*> currentSink = nullptr;
std::atomic<bool> unattendedMode = false;

void LogUnseenBox(const Box& box, Answer answer)
{
    constexpr std::array answerNames = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    std::string line = box.message.text;
    if (box.message.number != 0)
        line = fmt::format("({}) {}", box.message.number, line);
    if (box.buttons != Buttons::Ok)
        line += fmt::format(" [answered {}]", answerNames[static_cast<std::size_t>(answer) - 1]);
    Log(box.icon == Icon::Error     ? LogLevel::Error
        : box.icon == Icon::Warning ? LogLevel::Warning
                                    : LogLevel::Info,
        line);
}

} // namespace

MessageSink* SetMessageSink(MessageSink* sink)
{
    return currentSink.exchange(sink);
}

void SetUnattended(bool unattended)
{
    unattendedMode = unattended;
}

bool IsUnattended()
{
    return unattendedMode;
}

Answer UnattendedAnswer(const Box& box)
{
    if (box.icon != Icon::None || box.defaultButton != 0)
        return Answer::Ok;
    switch (box.buttons) {
    case Buttons::AbortRetryIgnore: return Answer::Ignore;
    case Buttons::YesNoCancel:
    case Buttons::YesNo: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Cancel;
    case Buttons::Ok:
    case Buttons::OkCancel: break;
    }
    return Answer::Ok;
}

Answer Show(const Box& box)
{
    if (MessageSink* sink = currentSink; sink && !IsUnattended())
        return sink->Show(box);
    const Answer answer = UnattendedAnswer(box);
    LogUnseenBox(box, answer);
    return answer;
}

void Tell(const Message& message, Icon icon)
{
    Show({message, Buttons::Ok, icon});
}

Answer Ask(const Message& message, Buttons buttons, Icon icon)
{
    return Show({message, buttons, icon});
}

} // namespace platform
