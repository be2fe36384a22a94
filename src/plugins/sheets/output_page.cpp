#include "plugins/sheets/output_page.h"

#include "plugins/sheets/common_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinterInfo>
#include <QSpinBox>

namespace plugins {
namespace {

namespace ui = platform::ui;
using records::OutputMode;

constexpr int LastPort = 9;

int FindPrinter(const QComboBox& list, const QString& name)
{
    if (name.isEmpty())
        return list.count() > 0 ? 0 : -1;
    const int exact = list.findText(name, Qt::MatchFixedString);
    return exact >= 0 ? exact : list.findText(name, Qt::MatchStartsWith);
}

} // namespace

OutputPage::OutputPage(records::PrinterOptions& options, const QStringList& printers)
    : Form("Output")
{
    BeginGroup("Send to");
    auto* mode = AddRadios("mode", {}, options.CalsOutMode,
                           {{"A &printer"}, {"A parallel p&ort"}, {"&Files in a folder"}});
    const auto when = [mode](OutputMode wanted) {
        return [=] { return mode->checkedId() == static_cast<int>(wanted); };
    };

    auto* printer = new QComboBox;
    printer->addItems(printers);
    AddRow("printer", "P&rinter:", printer);
    Bind(
        [=, &options] {
            printer->setCurrentIndex(FindPrinter(*printer, ui::ToQt(options.PrinterPort)));
        },
        [=, &options] {
            // A printer that is only switched off today keeps its place.
            if (printer->currentIndex() >= 0)
                options.PrinterPort = ui::FromQt(printer->currentText());
        });
    connect(printer, &QComboBox::currentIndexChanged, this, &Form::NoteChange);
    EnableWhen(printer, when(OutputMode::Printer));

    QSpinBox* port = AddNumber("port", "Por&t:", options.LptPort, 1, LastPort);
    port->setPrefix("LPT");
    EnableWhen(port, when(OutputMode::Port));

    const auto toFiles = when(OutputMode::File);
    EnableWhen(AddOutputFolder(*this, options), toFiles);
    EnableWhen(AddCheck("writeJob", "Write a &job file", options.WriteJobFile), toFiles);
    EnableWhen(AddCheck("writeToQueue", "The folder is a &queue", options.WriteToQueue), toFiles);

    BeginGroup("Copies");
    auto* own = AddCheck("useCopies", "Use each drawing's &copies", options.UseCopiesField);
    EnableWhen(own, [=] { return !toFiles(); });
    EnableWhen(AddSetCount(*this, options), [=] { return !own->isChecked() && !toFiles(); });
}

QStringList OutputPage::InstalledPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

} // namespace plugins
