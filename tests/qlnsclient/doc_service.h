// The document service stand-in, for one test: it keeps its state in the scratch folder, logs
// each request it takes, and fails on command.
#pragma once

#include "qlnsclient/connection.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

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
        std::string flags;
        if (options.tls && options.certificate.empty()) {
            Shell("openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 "
                  "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null");
            flags = " --cert cert.pem --key key.pem";
        } else if (options.tls) {
            flags = fmt::format(" --cert {} --key {}", options.certificate, options.key);
        }
        if (options.refuseFor > 0)
            flags += fmt::format(" --refuse-for {}", options.refuseFor);
        const std::string& f = options.folder;
        Shell(fmt::format("mkdir -p {1}; python3 '{0}' --state {1}{2} > {1}.out 2>&1 & "
                          "echo $! > {1}.pid; "
                          "while ! grep -q PORT {1}.out; do kill -0 $! || {{ cat {1}.out; "
                          "exit 1; }}; sleep 0.05; done",
                          SourcePath("src/peers/docservice/docservice.py").string(), f, flags));
        port = std::stoi(Shell(fmt::format("sed -n 's/^PORT //p' {}.out", f)));
        folder_ = f;
    }
    ~DocService() { TryShell(fmt::format("kill -9 $(cat {}.pid)", folder_)); }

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
    std::string folder_;
};

} // namespace test
