// plotter: the print host.

#include "peers/printhost/print_host.h"
#include "platform/ui/application.h"
#include "shopfloor/settings/settings.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

namespace Accounting = plotengine::Accounting;
using platform::ui::FromQt;
using records::Destination;

template <class Value>
Value Choice(const QCommandLineParser& line, const QString& option,
             const std::map<QString, Value>& choices)
{
    const auto chosen = choices.find(line.value(option));
    if (chosen == choices.end())
        throw platform::Error(
            FromQt(QString("--%1 cannot be \"%2\". See --help.").arg(option, line.value(option))));
    return chosen->second;
}

/// A database would take the job log's name, and every job would be refused from then on.
bool StationKeepsJobLog()
{
    return shopfloor::Settings::Exist() && platform::Guarded(false, [] {
               const auto settings = shopfloor::Settings::Open();
               return settings.GetSettingBool("LOG/LOGGING") &&
                      !settings.GetSettingBool("LOG/ODBCLOGGING");
           });
}

peers::HostOptions ReadOptions(const QCoreApplication& application)
{
    QCommandLineParser line;
    line.setApplicationDescription("Runs the print engine for this station.");
    line.addHelpOption();
    line.addOptions({
        {"engine", "The engine's library.", "name", "PlotEngine3"},
        {"output",
         "files, network (a PJL plotter), controller, or auto: the plotter device if there is "
         "one, else the controller.",
         "kind", "auto"},
        {"accounting",
         "What gets a row in the accounts: sheets, sets or off. It is off by default "
         "on a station that keeps a job log.",
         "what", StationKeepsJobLog() ? "off" : "sheets"},
        {"scan-folder", "Also runs the scanner, whose files go here.", "folder"},
        {"scanner", "The kind of scanner: 128 or 16.", "kind", "128"},
        {"scan-resolution", "For kind 16: 400 or 200.", "dpi", "400"},
        {"metric", "The scanner counts in millimetres."},
    });
    line.process(application);

    peers::HostOptions options;
    options.engine = FromQt(line.value("engine"));
    options.output = Choice<Destination>(line, "output",
                                         {{"auto", Destination::None},
                                          {"files", Destination::RasterFile},
                                          {"network", Destination::NetworkPlotter},
                                          {"controller", Destination::Controller}});
    options.accounting = Choice<std::uint32_t>(
        line, "accounting",
        {{"sheets", options.accounting}, {"sets", Accounting::On | Accounting::Sets}, {"off", 0}});
    if (line.isSet("scan-folder")) {
        using plotengine::ScannerKind;
        plotengine::SCANNER_CONTEXT& scanner = options.scanner.emplace();
        scanner.folder = FromQt(line.value("scan-folder"));
        scanner.kind = Choice<ScannerKind>(
            line, "scanner", {{"128", ScannerKind::Copier}, {"16", ScannerKind::Halving}});
        scanner.settings.resolution =
            Choice<int>(line, "scan-resolution", {{"400", 400}, {"200", 200}});
        scanner.inches = !line.isSet("metric");
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    using platform::ui::Application;
    Application application(argc, argv, "plotter");
    try {
        peers::PrintHost host(ReadOptions(application));
        QObject::connect(&application, &Application::StopRequested, &host, &peers::PrintHost::Stop);
        QObject::connect(&host, &peers::PrintHost::Stopped, [] { QCoreApplication::exit(); });
        application.setQuitOnLastWindowClosed(false);
        host.show();
        return application.exec();
    } catch (...) {
        const platform::Message failure = platform::CurrentFailure();
        std::fprintf(stderr, "%s\n", failure.text.c_str());
        platform::Tell(failure, platform::Icon::Error);
        return EXIT_FAILURE;
    }
}
