#include "platform/ui/boxes.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <vector>

namespace platform::ui {
namespace {

struct AnswerButton {
    Answer answer;
    QMessageBox::StandardButton button;
};

/// The last one is also the answer when the box is closed.
std::vector<AnswerButton> ButtonsOf(Buttons buttons)
{
    constexpr AnswerButton ok{Answer::Ok, QMessageBox::Ok};
    constexpr AnswerButton cancel{Answer::Cancel, QMessageBox::Cancel};
    constexpr AnswerButton abort{Answer::Abort, QMessageBox::Abort};
    constexpr AnswerButton retry{Answer::Retry, QMessageBox::Retry};
    constexpr AnswerButton ignore{Answer::Ignore, QMessageBox::Ignore};
    constexpr AnswerButton yes{Answer::Yes, QMessageBox::Yes};
    constexpr AnswerButton no{Answer::No, QMessageBox::No};
    switch (buttons) {
    case Buttons::Ok: break;
    case Buttons::OkCancel: return {ok, cancel};
    case Buttons::AbortRetryIgnore: return {abort, retry, ignore};
    case Buttons::YesNoCancel: return {yes, no, cancel};
    case Buttons::YesNo: return {yes, no};
    case Buttons::RetryCancel: return {retry, cancel};
    }
    return {ok};
}

QMessageBox::Icon PictureOf(Icon icon)
{
    switch (icon) {
    case Icon::None: break;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer ShowBox(const Box& box, QWidget* owner)
{
    if (!OperatorPresent()) {
        LogWarning(box.message.text);
        return UnattendedAnswer(box);
    }

    QMessageBox window(owner ? owner : FrontWindow());
    window.setObjectName("messageBox");
    window.setWindowTitle(box.caption.empty() ? QApplication::applicationDisplayName()
                                              : ToQt(box.caption));
    window.setIcon(PictureOf(box.icon));
    window.setTextFormat(Qt::PlainText);
    window.setText(ToQt(box.message.text));
    const auto buttons = ButtonsOf(box.buttons);
    for (int index = 0; const AnswerButton& each : buttons) {
        window.addButton(each.button);
        if (index++ == box.defaultButton)
            window.setDefaultButton(each.button);
    }

    const int pressed = window.exec();
    for (const AnswerButton& each : buttons) {
        if (each.button == pressed)
            return each.answer;
    }
    return buttons.back().answer;
}

void Complain(QWidget* owner, const Label& text)
{
    ShowBox({.message = FromQt(text), .icon = Icon::Warning}, owner);
}

bool ReportingFailure(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const Cancelled&) {
        return false;
    } catch (...) {
        Tell(CurrentFailure(), Icon::Error);
        return false;
    }
}

BoxPresenter::BoxPresenter() : previous_(SetMessageSink(this)) {}

BoxPresenter::~BoxPresenter()
{
    SetMessageSink(previous_);
}

Answer BoxPresenter::Show(const Box& box)
{
    if (QThread::currentThread() == thread() || !OperatorPresent())
        return ShowBox(box);
    Answer answer = UnattendedAnswer(box);
    QMetaObject::invokeMethod(
        this, [&] { answer = ShowBox(box); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace platform::ui
