#include "plotengine/ui/busy_dialog.h"
#include "plotengine/ui/msg_hook.h"
#include "plotengine/ui/print_job_window.h"
#include "plotengine/ui/stack_gauge.h"
#include "support/folders.h"
#include "support/ui/windows.h"

#include <QApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

namespace plotengine {
namespace {

TEST(PrintJobWindow, ButtonsAndClosingOnlySetFlags)
{
    CPrintJob window;
    window.show();
    window.SetSlot(CPrintJob::Slot::File, "/jobs/00000042/second floor.tif");
    window.SetSlot(CPrintJob::Slot::ElapsedTime, "00:01:10");
    window.SetSlot(CPrintJob::Slot::RemainingTime, "00:03:30");
    window.UpdateGauges({2, 1}, {40, -5}, {18, 6});
    const auto& sheets = static_cast<CStackGauge&>(test::Child<QWidget>(window, "gauge2"));
    EXPECT_EQ(std::pair(sheets.LeftLevel(), sheets.RightLevel()), std::pair(30, 0));
    test::Snapshot(window, "print-job");

    test::Click(window, "pauseAfterSet");
    EXPECT_TRUE(window.PauseAfterSetRequested());
    EXPECT_FALSE(window.PauseRequested() || window.CancelRequested());
    test::Click(window, "pause");
    EXPECT_TRUE(window.PauseRequested());
    window.close();
    EXPECT_TRUE(window.CancelRequested());
    EXPECT_TRUE(window.isVisible());
}

TEST(PrintJobWindow, HasTheShippedPictureBehindIt)
{
    const QRgb border = qRgb(95, 115, 135);
    for (const bool shipped : {true, false}) {
        CPrintJob window(nullptr, shipped ? test::SourcePath("data").string() : "");
        window.show();
        const QImage look = window.grab().toImage();
        EXPECT_EQ(look.pixel(0, 0) == border, shipped);
        EXPECT_EQ(look.pixel(look.width() - 1, look.height() - 1) == border, shipped);
    }
}

TEST(PrintJobWindow, OpensWhollyOnTheScreen)
{
    CPrintJob window;
    window.move(5000, 5000);
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.geometry()))
        << window.geometry().x() << "," << window.geometry().y();
}

/// Counts the events of one type, and consumes them when asked.
class Counter final : public CMsgHook {
public:
    explicit Counter(bool consumes) : consumes_(consumes) {}
    int seen = 0;
    std::vector<Counter*>* order = nullptr;

protected:
    bool WindowProc(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return CMsgHook::WindowProc(event);
        ++seen;
        if (order)
            order->push_back(this);
        return consumes_;
    }

private:
    bool consumes_;
};

TEST(MsgHook, TheLastHookSeesAnEventFirstAndWhatItConsumesGoesNoFurther)
{
    QWidget window;
    Counter first(false);
    Counter last(true);
    std::vector<Counter*> order;
    first.order = last.order = &order;
    first.HookWindow(&window);
    last.HookWindow(&window);
    QEvent event(QEvent::User);
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(order, std::vector<Counter*>{&last});

    last.HookWindow(nullptr);
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(order, (std::vector<Counter*>{&last, &first}));
    EXPECT_EQ(last.HookedWindow(), nullptr);
    {
        Counter passing(false);
        passing.HookWindow(&window);
    }
    QApplication::sendEvent(&window, &event);
    EXPECT_EQ(first.seen, 2) << "a hook that is gone is out of the chain";
}

TEST(BusyDialog, ShortensPathsToFortyCharacters)
{
    const QString longName(45, 'n');
    EXPECT_EQ(ShortenPath("C:\\short.tif"), "C:\\short.tif");
    EXPECT_EQ(ShortenPath(longName), longName.left(40));
    EXPECT_EQ(ShortenPath("C:\\jobs\\" + longName), longName.left(40));
    EXPECT_EQ(ShortenPath("C:\\customers\\northern railway\\bridges\\2004\\girder-1.tif"),
              "C:\\...\\bridges\\2004\\girder-1.tif");
}

} // namespace
} // namespace plotengine
