// The document service stand-in on loopback for a benchmark: its state in a folder of its own,
// the store that the benchmark writes, and a session on it.
#pragma once

#include "platform/files.h"
#include "platform/process.h"
#include "qlnsclient/connection.h"
#include "qlnsclient/interfaces.h"
#include "support/scratch_station.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace bench {

class StandIn {
public:
    /// `writeStore` writes the store's JSON; DOCSERVICE is the stand-in's program.
    explicit StandIn(const std::function<void(std::ostream&)>& writeStore)
        : station_("stand_in_bench")
    {
        using platform::Variant;
        platform::CreateFolders(Path("service"));
        {
            std::ofstream store(Path("service/store.json"));
            writeStore(store);
        }
        server_.emplace(platform::Command{.program = "python3",
                                          .arguments = {DOCSERVICE, "--state", Path("service")}});
        while (server_->Output().find('\n') == std::string::npos) {
            if (!server_->IsRunning())
                throw std::runtime_error("the stand-in did not start: " + server_->ErrorOutput());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const int port = std::stoi(server_->Output().substr(server_->Output().find(' ') + 1));
        connection_ = platform::MakeObject<qlnsclient::Connection>();
        connection_->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                  Variant::Missing(), Variant::Missing());
        Variant opened;
        if (connection_->Open(Variant("127.0.0.1"), Variant("/qlns/service.dll"), Variant("alice"),
                              Variant("secret"), Variant(port), Variant(0),
                              &opened) != platform::S_OK)
            throw std::runtime_error("cannot log on to the stand-in");
        session =
            opened.GetIf<platform::Ptr<platform::IDispatch>>()->As<qlnsclient::IQLNSSession4>();
    }
    std::string Path(std::string_view name) const { return station_.Path(name); }

    platform::Ptr<qlnsclient::IQLNSSession4> session;

private:
    ScratchStation station_;
    std::optional<platform::Process> server_;
    platform::Ptr<qlnsclient::Connection> connection_;
};

} // namespace bench
