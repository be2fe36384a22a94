// CUPS for one test.
#pragma once

#include "support/folders.h"
#include "support/stand_in.h"

#include <cups/cups.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace test {

/// A print server of the test's own, with a queue "open" that keeps its jobs in "spool", and a
/// queue "shut" that refuses them.
class PrintServer {
public:
    PrintServer()
    {
        const std::string root = Scratch();
        WriteScratch("cupsd.conf",
                     fmt::format("Listen {}/socket\nBrowsing No\n<Policy default>\n<Limit "
                                 "All>\nOrder deny,allow\n</Limit>\n</Policy>\n",
                                 root));
        WriteScratch(
            "files.conf",
            fmt::format(
                "ServerRoot {0}\nStateDir {0}\nCacheDir {0}\nRequestRoot {0}/spool\nTempDir "
                "{0}/spool\n"
                "ErrorLog {0}/log\nAccessLog {0}/log\nPageLog {0}/log\nPrintcap {0}/printcap\n",
                root));
        WriteScratch(
            "printers.conf",
            "<Printer open>\nDeviceURI file:/dev/null\nState Stopped\nAccepting Yes\n</Printer>\n"
            "<Printer shut>\nDeviceURI file:/dev/null\nAccepting No\n</Printer>\n");
        std::filesystem::create_directory(Scratch("spool"));
        process_.emplace("the print server",
                         platform::Command{"/usr/sbin/cupsd",
                                           {"-f", "-c", Scratch("cupsd.conf").string(), "-s",
                                            Scratch("files.conf").string()}});
        process_->WaitUntil([] { return std::filesystem::exists(Scratch("socket")); },
                            "the print server's socket");
        setenv("CUPS_SERVER", (root + "/socket").c_str(), 1);
        cupsSetServer((root + "/socket").c_str());
    }

private:
    std::optional<StandIn> process_;
};

} // namespace test
