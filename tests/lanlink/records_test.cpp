#include "lanlink/info_service.h"
#include "lanlink/queue_shares.h"
#include "lanlink/station_table.h"
#include "lanlink/transfer_request.h"
#include "platform/log.h"
#include "records/station_record.h"
#include "support/folders.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace lanlink {
namespace {

using records::StationRecord;

TEST(StationRecord, TextsOfAStrangerEndWithinTheirFields)
{
    std::vector<std::uint8_t> packet(StationRecord::StoredSize, 'A');
    StationRecord::TerminateTexts(packet);
    const auto record = records::Decode<StationRecord>(packet);
    EXPECT_EQ(record.StationName, std::string(32, 'A'));
    EXPECT_EQ(record.Folder.size(), 259u);
    EXPECT_EQ(record.QueueName.size(), 29u);
    EXPECT_EQ(record.Level1Password[9], 0);
    EXPECT_EQ(records::Encode(record), packet);
}

TEST(StationRecord, AnnouncementCarriesTheQueueWithItsPasswordsComplemented)
{
    StationRecord own;
    own.StationName = "PLOTROOM";
    own.ServingFlag = 1;
    records::QueueShareRecord queue{
        .Folder = R"(C:\queues\A0)", .Name = "A0 plots", .Flags = 7, .Level1Password = "abc"};
    const auto bytes = records::Encode(BuildAnnouncement(own, queue, 0x0100007F));
    EXPECT_EQ(bytes[4], 1);    // queue flag
    EXPECT_EQ(bytes[8], 0x7F); // address, network order
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[45])), R"(C:\queues\A0)");
    EXPECT_EQ(bytes[308], 7);
    EXPECT_EQ(bytes[354], static_cast<std::uint8_t>(~'a'));
    EXPECT_EQ(bytes[356], static_cast<std::uint8_t>(~'c'));
    EXPECT_EQ(bytes[357], 0);
}

TEST(StationRecord, PasswordsGrantTheLevelsTheyGuard)
{
    const struct {
        const char *level1, *level2, *level3, *typed;
        AccessLevel expected;
    } cases[] = {
        {"", "", "", "anything", Level3},
        {"send", "", "", "wrong", NoAccess},
        {"send", "", "", "", NoAccess},
        {"send", "", "", "send", Level1},
        {"send", "", "", "sen", NoAccess},
        {"send", "", "", "sendx", NoAccess},
        {"", "two", "", "", Level1},
        {"", "two", "", "two", Level2},
        {"one", "two", "three", "three", Level3},
        {"one", "two", "three", "one", Level1},
    };
    for (const auto& c : cases) {
        const auto queue = BuildAnnouncement(
            {},
            {.Level1Password = c.level1, .Level2Password = c.level2, .Level3Password = c.level3},
            0);
        EXPECT_EQ(CheckAccess(queue, c.typed), c.expected) << c.level1 << "/" << c.typed;
    }
}

StationRecord Heard(std::string station, std::string queue, std::uint32_t address)
{
    StationRecord record;
    record.StationName = std::move(station);
    record.QueueName = std::move(queue);
    record.Address = address;
    return record;
}

/// The stored form of 10.0.a.b.
constexpr std::uint32_t Lan(std::uint32_t a, std::uint32_t b)
{
    return 0x0A | a << 16 | b << 24;
}

std::string DottedLan(std::uint32_t stored)
{
    return fmt::format("{}.{}.{}.{}", stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF,
                       stored >> 24);
}

TEST(StationTable, KeepsOneEntryPerStationAndQueueAndIgnoresItsOwnName)
{
    StationTable table;
    StationRecord own;
    own.StationName = "SELF";
    table.SetOwn(own);
    EXPECT_EQ(table.Store(Heard("SELF", "A", Lan(0, 2)), 5), StationTable::Stored::OwnName);
    EXPECT_EQ(table.Store(Heard("B", "A", Lan(0, 2)), 5), StationTable::Stored::Added);
    EXPECT_EQ(table.Store(Heard("B", "Z", Lan(0, 2)), 6), StationTable::Stored::Added);
    EXPECT_EQ(table.Store(Heard("B", "A", Lan(0, 2)), 9), StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->ReceiveTime, 9u);
    // Heard from 0.0.0.0, 1.0.0.0 or 2.0.0.0, a record that names no address has none to list:
    // the main program would stop reading the list at it, or show it as stale.
    for (const std::uint32_t mark :
         {StationRecord::Unknown, StationRecord::SenderAddress, StationRecord::Stale})
        EXPECT_EQ(table.Store(Heard("C", "A", mark), 9, mark), StationTable::Stored::NoAddress);
    EXPECT_EQ(table.Count(), 3u);

    table.Age(9 + 3000, 3000);
    EXPECT_EQ(table.Entry(1)->Address, Lan(0, 2));
    table.Age(9 + 3001, 3000);
    EXPECT_EQ(table.Entry(1)->Address, StationRecord::Stale);
    EXPECT_EQ(table.Entry(2)->Address, StationRecord::Stale);
    // The station heard again as it was is listed again where it was.
    EXPECT_EQ(table.Store(Heard("B", "A", Lan(0, 2)), 9 + 3002, Lan(0, 2), 3000),
              StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->Address, Lan(0, 2));
    // The block that the main program reads in place holds the same.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.Block() + 752 + 12)), "B");
}

TEST(StationTable, NoRecordChangesAnEntryHeardLatelyWhateverItsSource)
{
    const std::uint32_t real = Lan(0, 1), stranger = Lan(0, 9), secondNetwork = Lan(1, 1);
    const std::uint32_t period = 3000;
    StationRecord listed = Heard("PLOTA", "Shared", real);
    listed.Folder = R"(C:\queues\shared)";
    listed.Level1Password = records::ComplementPassword("secret");
    const struct {
        const char* what;
        std::uint32_t source, address;
        const char *folder, *password;
        StationTable::Stored stored;
        std::uint32_t rival;
        const char* level3 = nullptr;
    } cases[] = {
        {"a forged source that names another address", real, stranger, nullptr, nullptr,
         StationTable::Stored::Claimed, stranger},
        {"a forged source that blanks the passwords", real, real, nullptr, "",
         StationTable::Stored::Claimed, real},
        {"another source that names the real address without passwords", stranger, real, nullptr,
         "", StationTable::Stored::Claimed, stranger},
        {"another source that names itself", stranger, stranger, nullptr, "",
         StationTable::Stored::Claimed, stranger},
        {"the real source with another folder", real, real, R"(C:\INCOMING)", nullptr,
         StationTable::Stored::Claimed, real},
        {"the real source with a level-3 password", real, real, nullptr, nullptr,
         StationTable::Stored::Claimed, real, "admin"},
        {"the real source, the same record", real, real, nullptr, nullptr,
         StationTable::Stored::Updated, 0},
        {"the station's second network, the same record", secondNetwork, real, nullptr, nullptr,
         StationTable::Stored::Updated, 0},
        {"a forged source that agrees", stranger, real, nullptr, nullptr,
         StationTable::Stored::Updated, 0},
    };
    platform::LogInfo("Rival claims follow.");
    for (const auto& c : cases) {
        StationTable table;
        ASSERT_EQ(table.Store(listed, 100, real, period), StationTable::Stored::Added);
        const std::size_t logStart = ::test::Slurp(platform::LogPath()).size();
        StationRecord claim = listed;
        claim.Address = c.address;
        if (c.folder)
            claim.Folder = c.folder;
        if (c.password)
            claim.Level1Password = records::ComplementPassword(c.password);
        if (c.level3)
            claim.Level3Password = records::ComplementPassword(c.level3);
        claim.Flags = 7;
        EXPECT_EQ(table.Store(claim, 200, c.source, period), c.stored) << c.what;
        const StationRecord entry = *table.Entry(1);
        EXPECT_EQ(entry.Address, real) << c.what;
        EXPECT_EQ(entry.Folder, listed.Folder) << c.what;
        EXPECT_EQ(entry.Level1Password, listed.Level1Password) << c.what;
        // What agrees refreshes the entry, with what else it carries.
        const bool refreshed = c.stored == StationTable::Stored::Updated;
        EXPECT_EQ(entry.ReceiveTime, refreshed ? 200u : 100u) << c.what;
        EXPECT_EQ(entry.Flags, refreshed ? 7u : 0u) << c.what;
        EXPECT_EQ(table.Rival(1), c.rival) << c.what;
        // A rival claim is logged with where it came from and what it names.
        const bool logged =
            ::test::Slurp(platform::LogPath())
                .find(fmt::format("Two claims of the queue Shared of PLOTA: it is listed at {}, "
                                  "and a record from {} names {}",
                                  DottedLan(real), DottedLan(c.source), DottedLan(c.address)),
                      logStart) != std::string::npos;
        EXPECT_EQ(logged, !refreshed) << c.what;
    }
}

TEST(StationTable, AnEntryUnheardForThreePeriodsGoesToTheNextRecord)
{
    StationTable table;
    const std::uint32_t real = Lan(0, 1), moved = Lan(0, 7), period = 3000;
    StationRecord listed = Heard("PLOTA", "Shared", real);
    listed.Level1Password = records::ComplementPassword("secret");
    ASSERT_EQ(table.Store(listed, 100, real, period), StationTable::Stored::Added);
    StationRecord renumbered = listed;
    renumbered.Address = moved;
    renumbered.Level1Password = records::ComplementPassword("other");
    // Rivals heard meanwhile, and forged records that agree, keep it where it is.
    EXPECT_EQ(table.Store(renumbered, 100 + period, moved, period), StationTable::Stored::Claimed);
    EXPECT_EQ(table.Store(listed, 100 + period, moved, period), StationTable::Stored::Updated);
    EXPECT_EQ(table.Store(renumbered, 100 + 2 * period, moved, period),
              StationTable::Stored::Claimed);
    EXPECT_EQ(table.Rival(1), moved);

    // Three periods with nothing that agrees, whether or not it was marked stale yet.
    table.Age(100 + 2 * period + 1, period);
    EXPECT_EQ(table.Store(renumbered, 100 + 2 * period + 1, moved, period),
              StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->Address, moved);
    EXPECT_EQ(table.Entry(1)->Level1Password, renumbered.Level1Password);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Rival(1), 0u);
    // And the old one, heard again, is now the rival.
    EXPECT_EQ(table.Store(listed, 100 + 2 * period + 2, real, period),
              StationTable::Stored::Claimed);
    EXPECT_EQ(table.Rival(1), real);
    // A rival unheard for three periods is forgotten while the entry is heard.
    EXPECT_EQ(table.Store(renumbered, 100 + 4 * period, moved, period),
              StationTable::Stored::Updated);
    table.Age(100 + 4 * period, period);
    EXPECT_EQ(table.Entry(1)->Address, moved);
    EXPECT_EQ(table.Rival(1), 0u);
}

TEST(StationTable, OneStationHoldsAtMostTenEntriesByTheAddressItNamesOrComesFrom)
{
    const std::uint32_t flooder = Lan(0, 9), real = Lan(0, 1), period = 3000;
    const struct {
        const char* what;
        std::uint32_t (*source)(int), (*address)(int);
    } floods[] = {
        {"one address naming itself", [](int) { return Lan(0, 9); }, [](int) { return Lan(0, 9); }},
        {"one source naming many addresses", [](int) { return Lan(0, 9); },
         [](int i) { return Lan(2, 10 + i); }},
        {"many sources naming one address", [](int i) { return Lan(2, 10 + i); },
         [](int) { return Lan(0, 9); }},
    };
    for (const auto& flood : floods) {
        StationTable table;
        std::size_t added = 0;
        for (int i = 0; i < 99; ++i) {
            const auto stored =
                table.Store(Heard(fmt::format("FAKE{:02}", i), "Q", flood.address(i)), 100,
                            flood.source(i), period);
            added += stored == StationTable::Stored::Added;
            EXPECT_TRUE(stored == StationTable::Stored::Added ||
                        stored == StationTable::Stored::Bounded)
                << flood.what;
        }
        EXPECT_EQ(added, StationTable::EntriesPerStation) << flood.what;
        // The flooder's own entries are still refreshed, and the real station is listed.
        EXPECT_EQ(table.Store(Heard("FAKE00", "Q", flood.address(0)), 200, flood.source(0), period),
                  StationTable::Stored::Updated)
            << flood.what;
        for (int queue = 0; queue < 10; ++queue)
            EXPECT_EQ(
                table.Store(Heard("PLOTA", fmt::format("Q{}", queue), real), 200, real, period),
                StationTable::Stored::Added)
                << flood.what;
    }
    // Entries unheard for three periods are not held: the flooder's next names are listed. Nor
    // does a station that holds ten take over another's entry that went unheard.
    StationTable table;
    ASSERT_EQ(table.Store(Heard("PLOTA", "Shared", real), 0, real, period),
              StationTable::Stored::Added);
    const std::uint32_t later = period + 100;
    for (int i = 0; i < 10; ++i)
        (void)table.Store(Heard(fmt::format("OLD{}", i), "Q", flooder), later, flooder, period);
    EXPECT_EQ(table.Store(Heard("PLOTA", "Shared", flooder), later, flooder, period),
              StationTable::Stored::Bounded);
    EXPECT_EQ(table.Store(Heard("NEW", "Q", flooder), later, flooder, period),
              StationTable::Stored::Bounded);
    EXPECT_EQ(table.Store(Heard("NEW", "Q", flooder), later + period + 1, flooder, period),
              StationTable::Stored::Added);
    // Nor are its names revived beyond ten once ten others are listed: a flood in batches that
    // go stale in turn holds no more than one.
    const std::uint32_t latest = later + 2 * period + 2;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(
            table.Store(Heard(fmt::format("NEWER{}", i), "Q", flooder), latest, flooder, period),
            StationTable::Stored::Added);
    EXPECT_EQ(table.Store(Heard("OLD0", "Q", flooder), latest, flooder, period),
              StationTable::Stored::Bounded);
    EXPECT_EQ(table.Store(Heard("NEWER0", "Q", flooder), latest, flooder, period),
              StationTable::Stored::Updated);
}

TEST(StationTable, ANewQueueInAFullTableTakesAStaleOrACrowdedPlace)
{
    const std::uint32_t period = 3000;
    StationTable table;
    // Nine stations of ten queues each, and nine of one.
    for (int station = 0; station < 18; ++station) {
        for (int queue = 0; queue < (station < 9 ? 10 : 1); ++queue)
            ASSERT_EQ(table.Store(Heard(fmt::format("S{}", station), fmt::format("Q{}", queue),
                                        Lan(3, station + 10)),
                                  100 + queue, Lan(3, station + 10), period),
                      StationTable::Stored::Added);
    }
    ASSERT_EQ(table.Count(), StationTable::Capacity);

    // The newest queue of a station of ten gives way, in its place; the order stays.
    EXPECT_EQ(table.Store(Heard("REAL", "Shared", Lan(0, 1)), 200, Lan(0, 1), period),
              StationTable::Stored::Replaced);
    const auto placed = [&](const std::string& station, const std::string& queue) {
        for (std::size_t i = 1; i < table.Count(); ++i)
            if (table.Entry(i)->StationName == station && table.Entry(i)->QueueName == queue)
                return i;
        return std::size_t{0};
    };
    EXPECT_EQ(placed("REAL", "Shared"), 90u); // where S8's Q9 was
    EXPECT_EQ(placed("S8", "Q9"), 0u);
    EXPECT_EQ(placed("S0", "Q0"), 1u);
    EXPECT_EQ(placed("S17", "Q0"), 99u);

    // A station of nine pushes out none of a station of ten, nor a station of one another's.
    EXPECT_EQ(table.Store(Heard("S8", "Q9", Lan(3, 18)), 200, Lan(3, 18), period),
              StationTable::Stored::Full);
    EXPECT_EQ(table.Store(Heard("S9", "Q1", Lan(3, 19)), 200, Lan(3, 19), period),
              StationTable::Stored::Replaced);
    EXPECT_EQ(placed("S9", "Q1"), 80u); // where S7's Q9 was

    // An entry unheard for three periods gives way first: the one unheard for longest.
    table.Age(100 + period + 1, period);
    EXPECT_EQ(table.Store(Heard("LATE", "Q", Lan(0, 2)), 100 + period + 1, Lan(0, 2), period),
              StationTable::Stored::Replaced);
    EXPECT_EQ(placed("LATE", "Q"), 1u);
}

TEST(TransferRequest, LinesAreReadByTheirForm)
{
    const struct {
        const char* line;
        bool valid;
        const char* job;
        const char* file;
        std::uint64_t size;
        const char* folder;
    } cases[] = {
        {"LOCK|-1|C:\\jobs\\a.plt|1234|C:\\queues\\A0\r\n", true, "-1", "C:\\jobs\\a.plt", 1234,
         "C:\\queues\\A0"},
        {"START|00000012|b.plt|5|", true, "00000012", "b.plt", 5, ""},
        {"UNLOCK|00000012|c.job|0", true, "00000012", "c.job", 0, ""},
        {"DELETE|00000012|0|0|q", true, "00000012", "0", 0, "q"},
        {"START||ploviweb.ini|77|C:\\prog\\", true, "", "ploviweb.ini", 77, "C:\\prog\\"},
        {"START|queue|b.plt|5|", false},
        {"START|-2|b.plt|5|", false},
        {"START|12|b.plt||", false},
        {"START|12|b.plt", false},
        {"START|12", false},
        {"COPY|12|b.plt|5|", false},
        {"lock|-1|b.plt|5|", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto request = ParseTransferRequest(c.line);
        ASSERT_EQ(request.has_value(), c.valid) << c.line;
        if (!request)
            continue;
        EXPECT_EQ(request->job, c.job);
        EXPECT_EQ(request->file, c.file);
        EXPECT_EQ(request->size, c.size);
        EXPECT_EQ(request->folder, c.folder);
    }
    EXPECT_EQ(BaseNameOf("C:\\jobs/x\\a.plt"), "a.plt");
    EXPECT_EQ(ReplyJobNumber("OK to send file!(jobid=00000042)\n"), 42);
    EXPECT_EQ(ReplyJobNumber("Refused: OK to send file!(jobid=00000042)\n"), std::nullopt);
}

TEST(InfoRecord, KindAndVersionAreBigEndianOnlyInTheRequest)
{
    InfoRecord record;
    record.folder = R"(C:\prog\)";
    record.result = -3;
    const auto request = record.EncodeRequest();
    EXPECT_EQ((std::vector<std::uint8_t>(request.begin(), request.begin() + 12)),
              (std::vector<std::uint8_t>{0, 0, 0, 4, 0, 0, 0, 1, 0xFD, 0xFF, 0xFF, 0xFF}));
    const auto reply = record.EncodeReply();
    EXPECT_EQ((std::vector<std::uint8_t>(reply.begin(), reply.begin() + 8)),
              (std::vector<std::uint8_t>{4, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(InfoRecord::DecodeRequest(request).folder, record.folder);
    EXPECT_EQ(InfoRecord::DecodeReply(reply).result, -3);
}

TEST(InfoRecord, ARecordCutShortReadsAsIfTheRestWereZero)
{
    InfoRecord record;
    record.folder = R"(C:\prog\)";
    const auto request = record.EncodeRequest();
    for (const std::size_t size : {0, 3, 12, 17, 108}) {
        const InfoRecord read = InfoRecord::DecodeRequest(platform::ByteView(request).first(size));
        EXPECT_EQ(read.kind, size >= 4 ? InfoRecord::SendRemoteSites : 0u) << size;
        EXPECT_EQ(read.folder, std::string(record.folder).substr(0, size > 12 ? size - 12 : 0))
            << size;
    }
}

} // namespace
} // namespace lanlink
