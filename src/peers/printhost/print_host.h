// The print host: runs a print engine, lets the station find it, and shows what it is doing.
#pragma once

#include "peers/printhost/engine_library.h"

#include <QTabWidget>
#include <QTimer>

#include <thread>

class QSocketNotifier;

namespace peers {

class ScannerPage;
class SetsPage;

struct HostOptions {
    std::string engine = "PlotEngine3";
    /// `None`: the device when there is one, else the printer controller.
    records::Destination output = records::Destination::None;
    std::uint32_t accounting = plotengine::Accounting::On | plotengine::Accounting::Sets |
                               plotengine::Accounting::Drawings;
    /// Its device is filled in here.
    std::optional<plotengine::SCANNER_CONTEXT> scanner;
};

class PrintHost final : public QTabWidget {
    Q_OBJECT
public:
    /// Throws when the engine cannot start, or the station has a print host already.
    explicit PrintHost(const HostOptions& options);
    ~PrintHost() override;

    /// Ends scanner and engine, without a question; `Stopped` follows.
    void Stop();

signals:
    void Stopped();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSocketNotifier* Listen(platform::MessageWindow& window);
    std::int64_t OnMessage(const platform::WindowMessage& message);
    void Refresh();
    void EndEngine() const;

    EngineLibrary engine_;
    platform::MessageWindow messages_;
    /// Carries the tag, only while the engine takes commands.
    std::optional<platform::MessageWindow> marker_;
    QSocketNotifier* markerNotifier_ = nullptr;
    SetsPage* sets_;
    ScannerPage* scanner_ = nullptr;
    QTimer clock_;
    std::thread stopper_;
};

} // namespace peers
