#include "controllerlink/control/feed_table.h"

#include "controllerlink/codes.h"
#include "controllerlink/control/attribute_slots.h"
#include "controllerlink/control/session.h"

namespace controllerlink {
namespace {

bool IsRollOrTray(int kind)
{
    return kind == RollFeed || kind == TrayFeed;
}

} // namespace

bool FeedTable::RefreshFeeds(Session& session)
{
    feeds_.clear();
    if (!session.Test())
        return false;
    session.BeginCall("JvxFeedCount", "\t");
    int count = 0;
    const int result = session.Jvx().JvxFeedCount(session.Id(), &count);
    session.Pause();
    session.Log().Output();
    session.Log().Field("num_feeds", count);
    if (session.EndCall(result) != JVX_OK)
        return false;

    feeds_.resize(std::clamp(count, 0, Capacity));
    for (int index = 0; index < std::ssize(feeds_); ++index)
        GetFeedInfo(session, index);
    NumberFeeds();
    return true;
}

bool FeedTable::RefreshFeedEntry(Session& session, int number)
{
    if (!session.IsBound() || number < 1 || number > std::ssize(feeds_))
        return false;
    const bool read = GetFeedInfo(session, number - 1);
    NumberFeeds();
    return read;
}

void FeedTable::Load(std::span<const records::ControllerFeed> feeds)
{
    feeds_.clear();
    for (const records::ControllerFeed& feed : feeds)
        feeds_.push_back({feed});
}

int FeedTable::CountOfKind(int kind) const
{
    return static_cast<int>(std::ranges::count(feeds_, kind, &FeedEntry::Kind));
}

bool FeedTable::GetFeedInfo(Session& session, int index)
{
    namespace Id = FeedAttribute;
    AttributeSlots slots = {Id::Kind,      Id::MediaSize, Id::Number11202, Id::Number11203,
                            Id::MediaType, Id::State,     Id::Number1210};
    session.BeginCall("JvxGetFeedInfo");
    session.Log().Field("feednr\t\t", index + 1);
    slots.LogRequest(session.Log(), "attrib");
    const int result = session.Jvx().JvxGetFeedInfo(session.Id(), index + 1, slots.Count(),
                                                    slots.Ids(), slots.Values(), slots.Results());
    session.Pause();
    slots.LogAnswer(session.Log(), "attr_value", "attr_res");

    FeedEntry& feed = feeds_[index];
    if (!Answered(session.EndCall(result)))
        return feed.Valid = false;
    feed.Kind = slots.Integer(Id::Kind);
    feed.MediaSize = slots.Integer(Id::MediaSize);
    feed.Attribute11202 = slots.Integer(Id::Number11202);
    feed.Attribute11203 = slots.Integer(Id::Number11203);
    feed.MediaType = slots.Integer(Id::MediaType);
    feed.Attribute = slots.Integer(Id::State);
    feed.Attribute1210 = slots.Integer(Id::Number1210);
    feed.Valid = IsRollOrTray(feed.Kind);
    return true;
}

void FeedTable::NumberFeeds()
{
    std::map<int, int> seen;
    for (FeedEntry& feed : feeds_)
        feed.Ordinal = IsRollOrTray(feed.Kind) ? ++seen[feed.Kind] : -1;
}

} // namespace controllerlink
