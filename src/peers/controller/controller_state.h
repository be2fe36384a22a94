// All that a simulated printer controller knows, as tables of numbered attributes.
#pragma once

#include "controllerlink/codes.h"
#include "jvx/codes.h"

#include <map>
#include <variant>
#include <vector>

namespace peers {

using Attributes = std::map<int, std::variant<int, std::string>>;

struct SimulatedFeed {
    int kind = controllerlink::RollFeed;
    int mediaSize = 0;
    int mediaType = controllerlink::PaperMedia;
    int state = controllerlink::FeedReady;
};

/// What the controller is equipped with.
struct ControllerOptions {
    std::string version = "500.2.2002.041";
    std::string printer = "KLV150";
    std::string scanner = "KLV150";
    /// A0 bond, A1 film and E bond.
    std::vector<SimulatedFeed> feeds = {
        {.mediaSize = 1230},
        {.mediaSize = 1231, .mediaType = controllerlink::FilmMedia},
        {.mediaSize = 1236},
    };
    /// With its punch, its reinforcer and two belts.
    bool folder = true;
    int stackerBins = 0;
    int sorterBins = 0;
};

struct SimulatedJob {
    Attributes attributes;
    std::vector<Attributes> segments; ///< Numbered from 1.
};

struct ControllerState {
    explicit ControllerState(const ControllerOptions& options);

    /// The id of the first device of a type. Throws when there is none.
    [[nodiscard]] int DeviceId(controllerlink::DeviceType type) const;
    /// Enters a job and its log, "/logging/jobs/ID". Gives its id.
    int AddJob(const std::string& name, int drawings);

    std::string version;
    /// Passwords by user: "Anonymous" and the station's built-in account.
    std::map<std::string, std::string> accounts;
    std::map<int, Attributes> feeds;   ///< By number, from 1.
    std::map<int, Attributes> devices; ///< By id, from 0.
    /// The codes of errors, warnings and waiting conditions, by list and device.
    std::map<std::pair<jvx::SettingsClass, int>, std::vector<int>> conditions;
    std::map<int, SimulatedJob> jobs;
    std::map<std::string, std::string> dataItems; ///< By path.
    /// So many logins are turned away as by a server that is too busy.
    int busyLogins = 0;
};

} // namespace peers
