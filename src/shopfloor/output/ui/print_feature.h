// Printing in the main program: its print service, the checked output, the outputs' settings
// dialogs, and the print commands of every job window.
#pragma once

#include "shopfloor/output/print_service.h"

#include <QObject>

class QPrinter;
class QWidget;

namespace platform::ui {
class Form;
}

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::output {

class JobPrinting;

class PrintFeature final : public QObject {
    Q_OBJECT
public:
    /// The arguments of `ShowOutputProperties`.
    struct PropertiesCall {
        QWidget* owner;
        records::PrinterOptions& options;
        std::uint32_t& foldDefaults;
        platform::ui::Form* bannerPage;
        const std::string& configuration;
    };

    /// For an output that another feature brings. Its run is made by
    /// `PrintService::SetDestination`.
    struct OutputHooks {
        /// Its menu line; asked when a job window opens.
        std::function<std::string()> text{};
        /// Asked before the order form is offered: false, once the operator knows why, when the
        /// output can take no job just now.
        std::function<bool()> ready{};
        /// Takes the place of `JobPrinting::PrintWithStationOptions`.
        std::function<void(JobPrinting&)> print{};
        /// Its settings dialog; true for OK.
        std::function<bool(const PropertiesCall&)> properties{};
        /// For an output that keeps options apart from the station's general ones.
        std::function<records::PrinterOptions&()> options{};
        std::function<void(const records::PrinterOptions&)> storeOptions{};
    };

    /// The workspace's one, which the first call installs.
    static PrintFeature& Of(shell::Workspace& workspace);
    ~PrintFeature() override;

    PrintService& Service() { return service_; }
    OutputHooks& Hooks(records::Destination kind) { return hooks_[kind]; }

    /// Where the plain print command goes, and the checked line of Print To; `None` is the system
    /// printer.
    [[nodiscard]] records::Destination Selected();
    /// What the plain print command follows from now on, and after the next start: an output that
    /// its line of Print To printed to, the remembered station, or with `None` the first output
    /// that the station can print to. Writes the settings file at once.
    void Select(records::Destination kind);
    /// The same until the program ends: the stored setting keeps what it holds.
    void SelectForThisRun(records::Destination kind);

    /// Shows an output's settings dialog on any options, such as a queue's, and sets `Accepted`.
    /// Without the output's plug-in there is no dialog, and the answer is false.
    /// `configuration` names whose options they are, for a plug-in that remembers choices itself.
    bool ShowOutputProperties(QWidget* owner, records::Destination kind,
                              records::PrinterOptions& options, std::uint32_t& foldDefaults,
                              platform::ui::Form* bannerPage = nullptr,
                              const std::string& configuration = {});
    /// The same for the station's own options and, when asked, its banner. Stores them.
    bool EditStationOptions(QWidget* owner, records::Destination kind, bool withBanner);

    /// The station's options for an output.
    [[nodiscard]] records::PrinterOptions& StationOptions(records::Destination kind);

    /// The system printer as the operator has last set it up.
    QPrinter& SystemPrinter();

    /// Asked by every print command of a job window before it prints, with the command's id:
    /// true when the order form has taken the job over, and will run the command once confirmed.
    std::function<bool(jobs::JobWindow&, int command)> OfferOrderForm;

private:
    explicit PrintFeature(shell::Workspace& workspace);

    void AddFrameCommands();
    bool CallPlugin(QWidget* owner, records::Destination kind, records::PrinterOptions& options,
                    platform::ui::Form* bannerPage);

    shell::Workspace& workspace_;
    PrintService service_;
    std::map<records::Destination, OutputHooks> hooks_;
    std::unique_ptr<QPrinter> systemPrinter_;
};

} // namespace shopfloor::output
