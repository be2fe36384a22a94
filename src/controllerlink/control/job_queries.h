// Questions about the controller's jobs. Only the controller knows what their attributes mean, so
// they go by their numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace controllerlink {

class Session;

struct JvxJobInfo {
    /// A bit for each of the fields below that was not delivered, in their order.
    std::uint32_t failureBits = 0;
    int value10201 = 0;
    int value10202 = 0;
    std::string text20203;
    std::string text20204;
    std::string text20205;
    bool flag10206 = false;
    int value225 = 0; ///< -1 when it was not delivered.
    int value10207 = 0;
    int value217 = 0;
    int value218 = 0;
};

struct JvxSegmentInfo {
    int value10601 = 0;
    std::string text30621;
    std::string text30605;
    int value10615 = 0;
    int value10616 = 0;
    int value10617 = 0;
};

/// Gives JVX_OK, or the result of a call that failed.
int GetJobInfo(Session& session, int job, JvxJobInfo& info);
std::optional<JvxSegmentInfo> GetJobSegmentInfo(Session& session, int job, int segment);
/// A job whose id is not delivered is listed as -1.
std::optional<std::vector<int>> ListJobs(Session& session);

} // namespace controllerlink
