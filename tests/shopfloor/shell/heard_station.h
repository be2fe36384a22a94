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

namespace test {

/// Announces `heard` to the station's link, and waits up to five seconds until the link lists a
/// station. False when it lists none.
inline bool Announce(const shopfloor::shell::Station& station, const records::StationRecord& heard)
{
    platform::UdpSocket(platform::Ipv4::Loopback(), 0, false)
        .SendTo(records::Encode(heard),
                {platform::Ipv4::Loopback(), static_cast<std::uint16_t>(PrivateLanPort())});
    for (int wait = 0; wait < 500 && station.Lan()->Stations().empty(); ++wait)
        QTest::qWait(10);
    return !station.Lan()->Stations().empty();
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

/// Shares the new folder "incoming" as the queue "INCOMING" and has the link hear it offered by
/// "PLOTX": this very station, so that what is sent to PLOTX lands in the folder. Returns the
/// folder, empty when the link heard nothing. `announce` may change what is heard.
inline std::string
HearOwnSharedQueue(const shopfloor::shell::Station& station,
                   const std::function<void(records::StationRecord&)>& announce = {})
{
    const std::string queue = Scratch("incoming").string();
    std::filesystem::create_directories(queue);
    records::QueueShareRecord share;
    share.Folder = queue;
    share.Name = "INCOMING";
    if (!station.Lan()->AnnounceQueue(share, true))
        return {};
    records::StationRecord heard = HeardStation(station, share.Name);
    heard.Folder = queue;
    if (announce)
        announce(heard);
    return Announce(station, heard) ? queue : std::string();
}

} // namespace test
