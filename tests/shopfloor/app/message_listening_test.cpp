#include "shopfloor/app/message_listening.h"

#include "platform/message_window.h"

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace shopfloor {
namespace {

// A request that waited while a queue printed is not handed to a dialog that would refuse it.
TEST(MessageListening, WhatArrivesDuringWorkWaitsForTheWorkAndForAnOpenDialog)
{
    int handled = 0;
    platform::MessageWindow window([&](const platform::WindowMessage&) { return ++handled; });
    QObject owner;
    bool working = true;
    Listen(window, owner, [&] { return working; });

    ASSERT_TRUE(platform::PostMessage(window.Id(), {.message = 1}));
    QTest::qWait(300);
    EXPECT_EQ(handled, 0) << "not in the middle of the work";

    working = false;
    QDialog dialog;
    int handledWhileOpen = -1;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::qWait(300);
        handledWhileOpen = handled;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(handledWhileOpen, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled == 1; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(handled, 1);
}

} // namespace
} // namespace shopfloor
