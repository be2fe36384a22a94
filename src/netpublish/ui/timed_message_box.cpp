#include "netpublish/ui/timed_message_box.h"

#include "platform/log.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;

/// The answer of a dialog whose Escape key means Cancel.
constexpr std::int32_t CancelResult = 2;

const TimedButton& DefaultOf(std::span<const TimedButton> buttons)
{
    const auto last =
        std::ranges::find_if(buttons.rbegin(), buttons.rend(), &TimedButton::isDefault);
    return last == buttons.rend() ? buttons.front() : *last;
}

/// Up to three buttons in one row; four to six in two, the first row the longer.
std::vector<std::size_t> RowSizes(std::size_t count)
{
    if (count <= 3)
        return {count};
    return {(count + 1) / 2, count / 2};
}

class TimedBox final : public QDialog {
public:
    TimedBox(const std::string& caption, const std::string& text, QWidget* owner,
             std::span<const TimedButton> buttons)
        : QDialog(owner), buttons_(buttons)
    {
        setObjectName("timedBox");
        setWindowTitle(pui::ToQt(caption));
        auto* layout = new QVBoxLayout(this);
        auto* message = new QLabel(pui::ToQt(text));
        message->setObjectName("message");
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(message, 1);

        std::size_t index = 0;
        for (const std::size_t size : RowSizes(buttons.size())) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            for (std::size_t end = index + size; index < end; ++index) {
                const TimedButton& entry = buttons[index];
                auto* button = new QPushButton(pui::ToQt(entry.label));
                button->setObjectName(QString("button%1").arg(index));
                button->setAutoDefault(false);
                button->setDefault(&entry == &DefaultOf(buttons) && entry.isDefault);
                connect(button, &QPushButton::clicked, this, [this, result = entry.result] {
                    answer_ = result;
                    accept();
                });
                row->addWidget(button);
            }
            row->addStretch();
            layout->addLayout(row);
        }
    }

    void StartTimer(int timeoutMs)
    {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] {
            answer_ = DefaultOf(buttons_).result;
            accept();
        });
        timer->start(timeoutMs);
    }

    std::int32_t Answer() const { return answer_; }

    void reject() override
    {
        // Escape and the window's close box answer only where a button stands for them.
        const auto cancel = std::ranges::find(buttons_, CancelResult, &TimedButton::result);
        if (cancel == buttons_.end())
            return;
        answer_ = CancelResult;
        QDialog::reject();
    }

private:
    std::span<const TimedButton> buttons_;
    std::int32_t answer_ = 0;
};

} // namespace

std::int32_t TimedMessageBox(const std::string& caption, const std::string& text, int timeoutMs,
                             QWidget* owner, std::span<const TimedButton> buttons, bool topmost)
{
    if (buttons.empty() || buttons.size() > MostTimedButtons)
        return 0;
    if (!pui::OperatorPresent()) {
        platform::LogWarning(text);
        return DefaultOf(buttons).result;
    }
    TimedBox box(caption, text, owner ? owner : pui::FrontWindow(), buttons);
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (timeoutMs != NoTimeout)
        box.StartTimer(std::max(timeoutMs, 0));
    (void)pui::RunModal(box);
    return box.Answer();
}

} // namespace netpublish::ui
