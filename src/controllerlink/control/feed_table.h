// What is known of the controller's paper feeds.
#pragma once

#include "records/controller_status.h"

#include <span>
#include <vector>

namespace controllerlink {

class Session;

/// The part that is published is `Valid` for rolls and trays only.
struct FeedEntry : records::ControllerFeed {
    int Attribute11202 = 0;
    int Attribute11203 = 0;
    int Attribute1210 = 0;
};

class FeedTable {
public:
    static constexpr int Capacity = 10;

    /// A feed that cannot be read is kept as invalid.
    bool RefreshFeeds(Session& session);
    /// `number` counts from 1.
    bool RefreshFeedEntry(Session& session, int number);
    void Load(std::span<const records::ControllerFeed> feeds);

    std::span<const FeedEntry> Entries() const { return feeds_; }
    int CountOfKind(int kind) const;

private:
    bool GetFeedInfo(Session& session, int index);
    void NumberFeeds();

    std::vector<FeedEntry> feeds_;
};

} // namespace controllerlink
