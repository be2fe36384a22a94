#include "controllerlink/control/job_queries.h"

#include "controllerlink/codes.h"
#include "controllerlink/control/attribute_slots.h"
#include "controllerlink/control/session.h"
#include "uistrings/shopfloor_settings.h"

namespace controllerlink {
namespace {

std::uint32_t FailureBits(const AttributeSlots& slots)
{
    std::uint32_t bits = 0;
    std::uint32_t bit = 1;
    for (const int id : {10201, 10202, 20203, 20204, 20205, 10206, 225, 10207, 217, 218}) {
        bits |= slots.Result(id) != JVX_OK ? bit : 0;
        bit <<= 1;
    }
    return bits;
}

} // namespace

int GetJobInfo(Session& session, int job, JvxJobInfo& info)
{
    info.failureBits = 0;
    if (!session.Test())
        return JVX_EFAIL;
    AttributeSlots slots = {10201, 10202, 10206, 10207, 217, 218, 225, 20203, 20204, 20205};
    session.BeginCall("JvxJobGetInfo");
    session.Log().Field("jobid", job);
    slots.LogRequest(session.Log(), "attr_id");
    const int result = session.Jvx().JvxJobGetInfo(session.Id(), job, slots.Count(), slots.Ids(),
                                                   slots.Values(), slots.Results());
    slots.LogAnswer(session.Log(), "attr_val", "attr_result");
    if (!Answered(session.EndCall(result)))
        return result;

    info = {
        .failureBits = result == JVX_EATTR_RESULT ? FailureBits(slots) : 0,
        .value10201 = slots.Integer(10201),
        .value10202 = slots.Integer(10202),
        .text20203 = slots.Text(20203),
        .text20204 =
            slots.Result(20204) == JVX_EUNKNOWN ? msg::FormatOtherFiles().text : slots.Text(20204),
        .text20205 = slots.Text(20205),
        .flag10206 = slots.Integer(10206) == JVX_TRUE,
        .value225 = slots.Result(225) == JVX_OK ? slots.Integer(225) : -1,
        .value10207 = slots.Integer(10207),
        .value217 = slots.Integer(217),
        .value218 = slots.Integer(218),
    };
    return JVX_OK;
}

std::optional<JvxSegmentInfo> GetJobSegmentInfo(Session& session, int job, int segment)
{
    if (!session.Test())
        return std::nullopt;
    AttributeSlots slots = {10601, 10615, 10616, 10617, 30621, 30605};
    session.BeginCall("JvxJobSegmentGetInfo");
    session.Log().Field("jobid", job);
    session.Log().Field("segmentid", segment);
    slots.LogRequest(session.Log(), "attr_id");
    const int result = session.Jvx().JvxJobSegmentGetInfo(
        session.Id(), job, segment, slots.Count(), slots.Ids(), slots.Values(), slots.Results());
    slots.LogAnswer(session.Log(), "attr_val", "attr_result");
    if (!Answered(session.EndCall(result)))
        return std::nullopt;
    return JvxSegmentInfo{slots.Integer(10601), slots.Text(30621),    slots.Text(30605),
                          slots.Integer(10615), slots.Integer(10616), slots.Integer(10617)};
}

std::optional<std::vector<int>> ListJobs(Session& session)
{
    constexpr int AllJobs = 560;
    if (!session.Test())
        return std::nullopt;
    const ClientLibrary& jvx = session.Jvx();
    AttributeSlots slot = {JobIdAttribute};
    int handle = 0;
    session.BeginCall("JvxJobEnumStart");
    if (session.EndCall(jvx.JvxJobEnumStart(session.Id(), &handle, AllJobs, 1, slot.Ids())) !=
        JVX_OK)
        return std::nullopt;

    const auto next = [&] {
        session.BeginCall("JvxJobEnumNextElement");
        return session.EndCall(
            jvx.JvxJobEnumNextElement(session.Id(), &handle, slot.Values(), slot.Results()));
    };
    std::vector<int> jobs;
    while (Answered(next()))
        jobs.push_back(slot.Result(JobIdAttribute) == JVX_OK ? slot.Integer(JobIdAttribute) : -1);
    jvx.JvxJobEnumEnd(session.Id(), handle);
    return session.LastResult() == JVX_ENUMEND ? std::optional(jobs) : std::nullopt;
}

} // namespace controllerlink
