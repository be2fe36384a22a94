// What stations of the shop tell each other over the LAN: a station or one of its shared queues,
// and the queues that this station shares.
#pragma once

#include "records/codec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace records {

/// A queue password as it travels: each byte before the terminator complemented. It keeps stations
/// apart; it hides nothing from anybody who reads the packet.
using TravellingPassword = std::array<std::uint8_t, 10>;

[[nodiscard]] TravellingPassword ComplementPassword(std::string_view plain);
/// Whether `plain` is the password, by length and every byte. An empty stored password matches
/// only an empty text.
[[nodiscard]] bool PasswordMatches(const TravellingPassword& stored, std::string_view plain);
[[nodiscard]] inline bool IsEmpty(const TravellingPassword& stored)
{
    return stored[0] == 0;
}

/// One UDP packet of the LAN link, and one entry of its station table.
struct StationRecord {
    static constexpr std::size_t StoredSize = 752;

    enum class Kind : std::uint32_t {
        QueueAnnouncement = 0,
        Accepted = 1,
        StatusRequest = 3,
        QueueRequest = 4,
    };

    /// Address words that are no address.
    static constexpr std::uint32_t Unknown = 0;
    static constexpr std::uint32_t SenderAddress = 1; ///< The receiver takes the source address.
    static constexpr std::uint32_t Stale = 2;         ///< In the table: not heard for a while.
    [[nodiscard]] static bool IsAddress(std::uint32_t word) { return word > Stale; }

    static constexpr std::size_t StatusAreaSize = 248;
    static constexpr std::size_t DeviceReplySize = 207;

    /// A zero in the last byte of every text field, so that none runs into the next.
    static void TerminateTexts(std::span<std::uint8_t> stored);

    std::uint32_t KindWord = 0; ///< A `Kind`, or whatever a stranger sent.
    int QueueFlag = 0;
    /// The address in network order as stored: its first part is the low byte. Or one of the words
    /// above.
    std::uint32_t Address = Unknown;
    std::string StationName;
    std::string Folder;
    /// The queue's flags, or the station's; the main program reads its output bits there.
    std::uint32_t Flags = 0;
    /// Set by the receiver. In the own record the main program keeps its installed outputs here.
    std::uint32_t ReceiveTime = 0;
    std::uint32_t Reserved316 = 0;
    int ServingFlag = 0;
    std::string QueueName;
    TravellingPassword Level1Password{};
    TravellingPassword Level2Password{};
    TravellingPassword Level3Password{};
    /// The controller's status record, or the plotter device's roll reply in its first bytes.
    std::array<std::uint8_t, StatusAreaSize> StatusArea{};

    [[nodiscard]] bool IsKind(Kind kind) const
    {
        return KindWord == static_cast<std::uint32_t>(kind);
    }

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const StationRecord&) const = default;
};

/// A queue that this station shares, as the queue manager hands it over.
struct QueueShareRecord {
    static constexpr std::size_t StoredSize = 332;
    static constexpr std::size_t PasswordWidth = 10;

    std::string Folder;
    std::string Name;
    std::uint32_t Flags = 0;
    int Enabled = 0;
    std::string Level1Password;
    std::string Level2Password;
    std::string Level3Password;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const QueueShareRecord&) const = default;
};

} // namespace records
