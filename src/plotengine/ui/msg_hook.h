// Watchers of a window's events. Several can watch one window: the one hooked last sees each event
// first, and what it does not consume goes on to the others and then to the window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace plotengine {

class CMsgHook : public QObject {
public:
    CMsgHook() = default;
    ~CMsgHook() override;
    CMsgHook(const CMsgHook&) = delete;
    CMsgHook& operator=(const CMsgHook&) = delete;

    /// Hooks onto `window`, ahead of the hooks that it has, after leaving any window hooked
    /// before; null only unhooks. Always true.
    bool HookWindow(QWidget* window);
    [[nodiscard]] QWidget* HookedWindow() const { return window_; }

protected:
    /// True consumes the event. By default it goes on.
    virtual bool WindowProc(QEvent* event);

private:
    bool eventFilter(QObject* watched, QEvent* event) final;

    QPointer<QWidget> window_;
};

/// Brings its window to the front when the window gains the focus. The screen shows every colour,
/// so there is no palette to realise.
class CPalMsgHandler final : public CMsgHook {
protected:
    bool WindowProc(QEvent* event) override;
};

} // namespace plotengine
