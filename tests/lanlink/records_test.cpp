#include "lanlink/info_service.h"
#include "lanlink/queue_shares.h"
#include "lanlink/station_table.h"
#include "lanlink/transfer_request.h"
#include "records/station_record.h"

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

TEST(StationTable, KeepsOneEntryPerStationAndQueueAndIgnoresItsOwnName)
{
    StationTable table;
    StationRecord own;
    own.StationName = "SELF";
    table.SetOwn(own);
    const auto heard = [](std::string station, std::string queue) {
        StationRecord record;
        record.StationName = std::move(station);
        record.QueueName = std::move(queue);
        record.Address = 0x0200000A;
        return record;
    };
    EXPECT_EQ(table.Store(heard("SELF", "A"), 5), StationTable::Stored::OwnName);
    EXPECT_EQ(table.Store(heard("B", "A"), 5), StationTable::Stored::Added);
    EXPECT_EQ(table.Store(heard("B", "Z"), 6), StationTable::Stored::Added);
    EXPECT_EQ(table.Store(heard("B", "A"), 9), StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->ReceiveTime, 9u);
    EXPECT_EQ(table.Count(), 3u);

    table.Age(9 + 3000, 3000);
    EXPECT_EQ(table.Entry(1)->Address, 0x0200000Au);
    table.Age(9 + 3001, 3000);
    EXPECT_EQ(table.Entry(1)->Address, StationRecord::Stale);
    EXPECT_EQ(table.Entry(2)->Address, StationRecord::Stale);

    for (int i = 0; table.Count() < StationTable::Capacity; ++i)
        EXPECT_EQ(table.Store(heard("C" + std::to_string(i), "Q"), 1), StationTable::Stored::Added);
    EXPECT_EQ(table.Store(heard("NEW", "Q"), 1), StationTable::Stored::Full);
    EXPECT_EQ(table.Store(heard("B", "A"), 1), StationTable::Stored::Updated);
    // The block that the main program reads in place holds the same.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.Block() + 752 + 12)), "B");
}

TEST(StationTable, AFreshEntryKeepsItsHolderAndARivalIsKnown)
{
    StationTable table;
    const std::uint32_t real = 0x0100000A, stranger = 0x0900000A, period = 3000;
    StationRecord heard;
    heard.StationName = "PLOTA";
    heard.QueueName = "Shared";
    heard.Address = real;
    heard.Level1Password = records::ComplementPassword("secret");
    EXPECT_EQ(table.Store(heard, 100, real, period), StationTable::Stored::Added);

    // Another source that names itself, or the real address with no password or another folder,
    // is refused, and is known as the rival by where it was heard from.
    StationRecord borrowed = heard;
    borrowed.Address = stranger;
    borrowed.Level1Password = {};
    EXPECT_EQ(table.Store(borrowed, 200, stranger, period), StationTable::Stored::Claimed);
    borrowed.Address = real;
    EXPECT_EQ(table.Store(borrowed, 300, stranger, period), StationTable::Stored::Claimed);
    StationRecord elsewhere = heard;
    elsewhere.Folder = "C:\\INCOMING";
    EXPECT_EQ(table.Store(elsewhere, 300, stranger, period), StationTable::Stored::Claimed);
    EXPECT_EQ(table.Entry(1)->Address, real);
    EXPECT_EQ(table.Entry(1)->Level1Password, heard.Level1Password);
    EXPECT_EQ(table.Entry(1)->Folder, heard.Folder);
    EXPECT_EQ(table.Rival(1), stranger);
    // The same record heard on a second network of the receiver changes nothing, and is taken.
    EXPECT_EQ(table.Store(heard, 400, stranger, period), StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->ReceiveTime, 400u);

    // Once the holder is unheard for three periods, the name goes to whoever is heard.
    table.Age(400 + period + 1, period);
    EXPECT_EQ(table.Rival(1), 0u);
    borrowed.Address = stranger;
    EXPECT_EQ(table.Store(borrowed, 400 + period + 2, stranger, period),
              StationTable::Stored::Updated);
    EXPECT_EQ(table.Entry(1)->Address, stranger);
    // And the real station, back, is now the rival.
    EXPECT_EQ(table.Store(heard, 400 + period + 3, real, period), StationTable::Stored::Claimed);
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
