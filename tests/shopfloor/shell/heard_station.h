// Another station, as the station's own LAN link hears it: announced from the loopback address to
// the link's private port, so that a test has somewhere to send without a second station.
#pragma once

#include "platform/udp.h"
#include "records/codec.h"
#include "records/station_record.h"
#include "shopfloor/shell/lan_link.h"
#include "shopfloor/shell/station.h"
#include "support/folders.h"
#include "support/private_lan.h"

#include <QTest>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

/// The place, from 1, at which the station's link lists `heard` as heard lately; 0 while it lists
/// none that agrees with it. The link settles the address and the time it was heard.
inline int ListedAt(const shopfloor::shell::Station& station, const records::StationRecord& heard)
{
    const std::vector<records::StationRecord> stations = station.Lan()->Stations();
    for (std::size_t at = 0; at < stations.size(); ++at) {
        records::StationRecord agreeing = heard;
        agreeing.Address = stations[at].Address;
        agreeing.ReceiveTime = stations[at].ReceiveTime;
        if (records::StationRecord::IsAddress(stations[at].Address) && stations[at] == agreeing)
            return static_cast<int>(at) + 1;
    }
    return 0;
}

/// Announces `heard` from `from` to the station's link, and waits up to five seconds until the link
/// lists it. Its place in the link's table, from 1; 0 when the link does not list it. The link
/// lives as long as the process, and keeps what earlier tests had it hear: a queue that it lists
/// already under the same names, elsewhere, keeps its place, and a station that holds ten queues
/// heard lately gets no more listed.
inline int Announce(const shopfloor::shell::Station& station, const records::StationRecord& heard,
                    platform::Ipv4 from = platform::Ipv4::Loopback())
{
    platform::UdpSocket(from, 0, false)
        .SendTo(records::Encode(heard),
                {platform::Ipv4::Loopback(), static_cast<std::uint16_t>(PrivateLanPort())});
    int listed = 0;
    for (int wait = 0; wait < 500 && (listed = ListedAt(station, heard)) == 0; ++wait)
        QTest::qWait(10);
    return listed;
}

/// The station "PLOTX" with every output of `station`, heard offering the queue `queue`.
inline records::StationRecord HeardStation(const shopfloor::shell::Station& station,
                                           const std::string& queue)
{
    records::StationRecord heard;
    heard.Address = records::StationRecord::SenderAddress;
    heard.QueueFlag = 1;
    heard.StationName = "PLOTX";
    heard.QueueName = queue;
    heard.Flags = static_cast<std::uint32_t>(station.GetOutputs().Installed());
    return heard;
}

/// A queue of another station, heard on the link.
struct HeardQueue {
    /// Where what is sent there lands; empty when the link did not list the queue.
    std::string folder;
    /// The station's name, which the plain print command remembers.
    std::string station;
    /// "station-queue", as the menus and the messages name it.
    std::string line;
    /// Its place in the link's table, from 1, which the station commands count from.
    int index = 0;
};

/// Shares the new folder "incoming" as the queue "INCOMING" and has the link hear it offered by
/// "PLOTX": this very station, so that what is sent there lands in the folder. Each call of a
/// process hears a station of its own, of a name (PLOTX, PLOTX2, ...) and at a loopback address
/// (127.0.0.2, 127.0.0.3, ...) of its own, whatever the stations that earlier tests had the link
/// hear. `announce` may change what is heard.
inline HeardQueue
HearOwnSharedQueue(const shopfloor::shell::Station& station,
                   const std::function<void(records::StationRecord&)>& announce = {})
{
    static int heardBefore = 0;
    const std::string queue = Scratch("incoming").string();
    std::filesystem::create_directories(queue);
    records::QueueShareRecord share;
    share.Folder = queue;
    share.Name = "INCOMING";
    if (!station.Lan()->AnnounceQueue(share, true))
        return {};
    records::StationRecord heard = HeardStation(station, share.Name);
    if (heardBefore++ > 0)
        heard.StationName += std::to_string(heardBefore);
    heard.Folder = queue;
    if (announce)
        announce(heard);
    const int index = Announce(
        station, heard,
        platform::Ipv4::FromParts({127, 0, 0, static_cast<std::uint8_t>(1 + heardBefore % 254)}));
    if (index == 0)
        return {};
    return {.folder = queue,
            .station = heard.StationName,
            .line = heard.StationName + "-" + heard.QueueName,
            .index = index};
}

} // namespace test
