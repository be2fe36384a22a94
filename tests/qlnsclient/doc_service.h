// The document service stand-in, for one test: it keeps its state in the scratch folder, logs
// each request it takes, and fails on command.
#pragma once

#include "qlnsclient/connection.h"
#include "support/folders.h"
#include "support/shell.h"
#include "support/stand_in.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

class DocService {
public:
    struct Options {
        bool tls = false;
        /// With tls: the server's certificate and key in the scratch folder; by default a
        /// self-signed pair is made.
        std::string certificate = {};
        std::string key = {};
        double refuseFor = 0;
        /// The state folder in the scratch folder; a second service needs another.
        std::string folder = "service";
    };
    DocService() : DocService(Options{}) {}
    explicit DocService(Options options)
    {
        std::vector<std::string> arguments = {
            SourcePath("src/peers/docservice/docservice.py").string(), "--state", options.folder};
        if (options.tls && options.certificate.empty()) {
            Shell("openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 "
                  "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null");
            arguments.insert(arguments.end(), {"--cert", "cert.pem", "--key", "key.pem"});
        } else if (options.tls) {
            arguments.insert(arguments.end(),
                             {"--cert", options.certificate, "--key", options.key});
        }
        if (options.refuseFor > 0)
            arguments.insert(arguments.end(),
                             {"--refuse-for", fmt::format("{}", options.refuseFor)});
        std::filesystem::create_directories(Scratch(options.folder));
        process_.emplace("the document service", platform::Command{"python3", arguments});
        port = std::stoi(
            process_->WaitForOutput("PORT (\\d+)\n", "the document service to tell its port"));
        folder_ = options.folder;
    }

    /// Switches a fault on for the following requests, such as R"({"kind": "404"})".
    void Fault(const std::string& json) const { WriteScratch(folder_ + "/faults.json", json); }
    /// The operations that the service took, in order.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> ops;
        const std::string out =
            TryShell(fmt::format("python3 -c \"import json\nfor l in open('{}/requests.log'): "
                                 "print(json.loads(l)['op'])\"",
                                 folder_))
                .output;
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            ops.push_back(out.substr(at, end - at));
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return ops;
    }
    /// A Python expression over `r`, the list of logged requests.
    std::string Query(const std::string& expression) const
    {
        return Shell(fmt::format("python3 -c \"import json\nr=[json.loads(l) for l in "
                                 "open('{}/requests.log')]\nprint({})\"",
                                 folder_, expression));
    }

    int port = 0;

private:
    std::optional<StandIn> process_;
    std::string folder_;
};

} // namespace test
