// Hands what arrives at a message window to its handler from the event loop.
#pragma once

#include <QObject>

#include <functional>

namespace platform {
class MessageWindow;
}

namespace shopfloor {

/// Handles what arrives at `window` for as long as `owner` lives. While `holding` says so, what
/// arrives waits unanswered, as in a busy window's queue: long work pumps events, and nothing that
/// arrives then may run in its middle. What waited is handled once the work is over and no dialog
/// is open, since a dialog would have it refused after it waited its turn.
void Listen(platform::MessageWindow& window, QObject& owner, std::function<bool()> holding = {});

} // namespace shopfloor
