// Message boxes. Most code calls platform::Tell and platform::Ask, which a BoxPresenter shows and
// unattended mode answers; ShowBox is for the boxes that are shown in unattended mode too.
#pragma once

#include "platform/messenger.h"
#include "platform/ui/label.h"

#include <QObject>

#include <functional>

class QWidget;

namespace platform::ui {

/// On the GUI thread. When there is no operator, the box is logged and answers itself.
Answer ShowBox(const Box& box, QWidget* owner = nullptr);

/// Tells the operator what is wrong with something that they just entered.
void Complain(QWidget* owner, const Label& text);

/// Runs work from a slot or event handler, which no exception may leave. A failure is told to the
/// operator (a cancel is not), and gives false.
bool ReportingFailure(const std::function<void()>& work);

/// While it lives, the process's messages are shown as boxes. A worker thread that raises one waits
/// for the GUI thread's event loop.
class BoxPresenter final : public QObject, public MessageSink {
public:
    BoxPresenter();
    ~BoxPresenter() override;

    Answer Show(const Box& box) override;

private:
    MessageSink* previous_;
};

} // namespace platform::ui
