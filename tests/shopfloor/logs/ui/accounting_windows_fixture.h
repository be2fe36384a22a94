// The fixture of the accounting window tests: a main frame with the accounting windows installed
// and a month of sets in the period's database, and the helpers that drive pages and dialogs.
#pragma once

#include "../../../ledgerdb/reports/ledger_fixture.h"
#include "ledgerdb/client/period.h"
#include "platform/ui/modal.h"
#include "shopfloor/logs/ui/accounting_feature.h"
#include "shopfloor/logs/ui/browser.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/folders.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>

#include <fmt/format.h>

#include <string>
#include <string_view>

class QListWidget;

namespace shopfloor::logs {

/// Waits for the page to load, then answers what the script gives.
QVariant Evaluate(BrowserView& browser, const QString& script);

/// The script's answer once it is no longer empty or zero, for pages that read files.
QVariant Eventually(BrowserView& browser, const QString& script);

/// Waits until the script answers true.
bool Until(BrowserView& browser, const QString& script);

/// Makes the entry `text` the list's one selected and current entry.
void Pick(QListWidget& list, const std::string& text);

/// While it lives, the operator is present and every file dialog that opens is answered with
/// `path`.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const std::string& path)
    {
        platform::ui::SetOperatorPresent(true);
        QObject::connect(&timer_, &QTimer::timeout, [path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->findChild<QLineEdit*>("fileNameEdit")
                    ->setText(QString::fromStdString(path));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        timer_.start(100);
    }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
    ~FileDialogAnswer()
    {
        timer_.stop();
        platform::ui::SetOperatorPresent(false);
    }

private:
    QTimer timer_;
};

/// A printer that writes its pages to a PDF file of the scratch folder.
class PdfPrinter : public QPrinter {
public:
    explicit PdfPrinter(std::string_view name) : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(QString::fromStdString(test::Scratch(name).string()));
    }
};

class AccountingWindows : public testing::Test {
protected:
    AccountingWindows()
    {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        station.Values().Log = {.Logging = true, .OdbcLogging = true};
        InstallAccounting(workspace);
        frame.resize(1200, 800);
        frame.show();
    }

    std::string Count(std::string_view table) const
    {
        return test::Sql(database, fmt::format("select count(*) from {}", table));
    }

    test::RecordingSink boxes;
    shell::Station station;
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    std::string database = test::MakeAccountingMonth(ledgerdb::CurrentPeriodFile(), 2005, 4, 67);
};

} // namespace shopfloor::logs
