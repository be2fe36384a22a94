#include "shopfloor/app/message_listening.h"

#include "platform/message_window.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

namespace shopfloor {
namespace {

using namespace std::chrono_literals;

constexpr auto HeldMessageCheck = 50ms;

} // namespace

void Listen(platform::MessageWindow& window, QObject& owner, std::function<bool()> holding)
{
    auto* notifier = new QSocketNotifier(window.ReadyDescriptor(), QSocketNotifier::Read, &owner);
    auto* held = new QTimer(notifier);
    held->setInterval(HeldMessageCheck);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [&window, notifier, held, holding] {
                         if (holding && holding()) {
                             notifier->setEnabled(false);
                             held->start();
                             return;
                         }
                         window.Dispatch();
                     });
    QObject::connect(held, &QTimer::timeout, notifier, [notifier, held, holding] {
        if (holding() || QApplication::activeModalWidget())
            return;
        held->stop();
        notifier->setEnabled(true);
    });
}

} // namespace shopfloor
