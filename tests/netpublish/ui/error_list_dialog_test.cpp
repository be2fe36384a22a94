#include "basekit/error_records.h"
#include "netpublish/com_boundary.h"
#include "netpublish/publish_windows.h"
#include "netpublish/ui/error_list_dialog.h"
#include "support/ui/windows.h"

#include <QTreeWidget>
#include <QtTest>

#include <gtest/gtest.h>

namespace netpublish::ui {
namespace {

TEST(ErrorListWindows, ShowEveryRecordOfAServiceFailureWithItsCode)
{
    // The window that the host gave the publishing object owns the list.
    QWidget owner;
    owner.show();
    SetModuleParentWindow(static_cast<std::intptr_t>(owner.winId()));
    ErrorListWindows windows;
    ErrorListPresenter* previous = SetErrorListPresenter(&windows);
    const auto records = basekit::MakeCollection();
    records->AddErrorInfo(basekit::MakeRecord(12029, "WinInet",
                                              "A connection with the server could not be "
                                              "established.",
                                              0)
                              .Get());
    records->AddErrorInfo(basekit::MakeRecord(platform::MakeHResult(0x80040001), "QLNS",
                                              "The user name or password is wrong.", 0)
                              .Get());

    bool shown = false;
    test::WhenModal([&](QWidget& dialog) {
        shown = true;
        EXPECT_EQ(dialog.objectName(), "errorList");
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        auto& list = test::Child<QTreeWidget>(dialog, "errors");
        ASSERT_EQ(list.topLevelItemCount(), 2);
        EXPECT_EQ(list.headerItem()->text(0), "Error Code");
        EXPECT_EQ(list.topLevelItem(0)->text(0), "80040001");
        EXPECT_EQ(list.topLevelItem(1)->text(0), "2efd");
        EXPECT_EQ(list.topLevelItem(1)->text(1),
                  "A connection with the server could not be established.");
        test::Snapshot(dialog, "error_list");
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    // What a public method reports of a service failure reaches the window.
    EXPECT_EQ(ComMethod("SendRzm",
                        [&] {
                            throw basekit::ComError{platform::E_FAIL, records};
                        }),
              platform::E_FAIL);
    EXPECT_TRUE(shown);
    SetErrorListPresenter(previous);
    SetModuleParentWindow(0);
}

} // namespace
} // namespace netpublish::ui
