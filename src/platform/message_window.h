// Window tags and window messages between the threads and processes of one station and user.
//
// A MessageWindow is the address of a real window, or of a program that has none. It queues what
// arrives until its owner dispatches it. With Qt:
//
//     QSocketNotifier notifier(window.ReadyDescriptor(), QSocketNotifier::Read);
//     QObject::connect(&notifier, &QSocketNotifier::activated, [&] { window.Dispatch(); });
//
// and without: `while (running) window.Dispatch(100ms);`.
#pragma once

#include "platform/bytes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Fits the 32-bit window fields of records, and is positive as a signed number. 0 is no window.
using WindowId = std::uint32_t;

inline constexpr std::uint32_t MainFrameTag = 0x86422C45;
inline constexpr std::uint32_t PrintHostTag = 0x86422C46;
inline constexpr std::uint32_t AlternativeEngineTag = 0x86422C47;

/// The first message number that programs may give a meaning (WM_USER).
inline constexpr std::uint32_t UserMessage = 0x400;

inline constexpr std::chrono::milliseconds DefaultSendTimeout = std::chrono::seconds(30);

struct WindowMessage {
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    std::string text = {}; ///< With `data`, at most 64 KB.
    Bytes data = {};

    bool operator==(const WindowMessage&) const = default;
};

class MessageWindow {
public:
    /// Runs inside Dispatch. Its result goes back to the caller of SendMessage.
    using Handler = std::function<std::int64_t(const WindowMessage&)>;

    /// Others can find the window by `tag` and `title` until it, or its process, ends.
    explicit MessageWindow(Handler handler, std::uint32_t tag = 0, const std::string& title = {});
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();

    WindowId Id() const;

    /// Readable while messages wait.
    int ReadyDescriptor() const;

    /// Waits up to `timeout` for a message, handles all that wait, and gives their number.
    /// A handler may dispatch again, but not destroy the window. What it throws is logged.
    int Dispatch(std::chrono::milliseconds timeout = {});

    /// SendMessage that goes on dispatching this window while it waits, for a receiver that may
    /// send to us, or be us.
    std::optional<std::int64_t> Send(WindowId window, const WindowMessage& message,
                                     std::chrono::milliseconds timeout = DefaultSendTimeout);

private:
    class Receiver;

    Handler handler_;
    std::unique_ptr<Receiver> receiver_;
};

struct WindowInfo {
    WindowId id = 0;
    std::uint32_t tag = 0;
    std::string title;
};

/// The live windows that have a tag or a title, oldest first, this process's included.
std::vector<WindowInfo> ListWindows();
std::optional<WindowId> FindWindowByTag(std::uint32_t tag);
bool IsWindow(WindowId window);

/// Queues a message without waiting for its handler. False when the window is gone. Messages of
/// one thread arrive in order.
bool PostMessage(WindowId window, const WindowMessage& message);

/// Waits for the handler's result. None when the window is gone, ends, or does not answer in time.
std::optional<std::int64_t> SendMessage(WindowId window, const WindowMessage& message,
                                        std::chrono::milliseconds timeout = DefaultSendTimeout);

} // namespace platform
