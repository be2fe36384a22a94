#include "tickets/reader.h"

#include "support/folders.h"

#include <gtest/gtest.h>

namespace tickets {
namespace {

using Id = TicketAttribute;

CJobTicket Read(const std::string& body, ReadResult expected = ReadResult::Complete)
{
    CJobTicket ticket;
    EXPECT_EQ(ReadJobTicket(ticket, body, "C:\\IN\\T.JT"), expected) << body;
    return ticket;
}

std::string Blocks(std::initializer_list<std::string> names)
{
    std::string text;
    for (const std::string& name : names)
        text += "beginblock " + name + "\nname " + name + ".plt\nendblock\n";
    return text;
}

std::string Output(const std::string& lines)
{
    return "beginoutput\n" + lines + "\nendoutput\n";
}

std::string NameOf(const CJobTicket& ticket, int entry)
{
    return ticket.GetBlockValue(entry, 0, Id::Name).Text();
}

TEST(TicketReader, KeywordsGiveTheirAttributes)
{
    const std::string longText(400, 'x');
    const struct {
        std::string lines;
        std::map<int, std::string> expected;
    } cases[] = {
        {"COPIES 2\n+ 3\ncopies 4", {{110, "2"}, {202, "2"}}},
        {"copies 0\nuser MoStUnLiKeLy\nuser Ann", {{110, ""}, {105, "Ann"}}},
        {"notes abc\n+ def\naccount a\n+ b", {{108, "abcdef"}, {106, "a b"}}},
        {"user \"Ann \"\n+ \"Lee\"  \naccount M\\374ller\\t1\\",
         {{105, "Ann Lee"}, {106, "Müller\t1"}}},
        {"notes " + longText + " copies 9", {{108, longText + " copies 9"}, {110, ""}}},
        {"directory\norigdirectory a/b\\\\c", {{404, "C:\\IN\\PRFILES"}, {402, "a\\b\\c"}}},
        {"beginform x\ncopies 5\nendform\ncopies 6", {{110, "6"}}},
        {"copies 3\nmatrix", {{112, "1"}, {202, "3"}}},
        {"zoom 50", {{227, "0"}, {228, "50"}, {229, "50"}}},
        {"zoom auto", {{227, "1"}, {229, ""}}},
        {"fold size 8.5 11 inch edge 2 cm method afnor type first orientation portrait",
         {{241, "1"},
          {242, "2"},
          {247, "215.9"},
          {246, "279.4"},
          {248, "1"},
          {249, "20"},
          {243, "0"},
          {244, "1"},
          {245, "1"}}},
        {"fold off", {{241, "0"}, {242, "1"}}},
        {"addstrip leading 5 trailing 1 inch\nremovestrip leading 3",
         {{225, "5"}, {226, "25.4"}, {407, ""}}},
        {"pens on", {{412, "1"}, {411, ""}}},
        {"pens number 1-3 width 0.01 inch pattern 2 number all pattern 9 width 0.5 mm number 7 "
         "width "
         "1 inch",
         {{412, "2"}, {411, "1 - 3 0.254000 2;1 - 999 0.5 9;"}}},
        {"copymatrix A3:A4 junk e+:none 500mm:d", {{113, "-1;6;2;4;4;"}, {238, "-1;6;2;4;4;"}}},
        {"stamp text \"For $(username): \\\"A\\\"\" color lightgrey position ur shift 1 2 cm",
         {{206, "2"},
          {207, "1"},
          {212, "For %u%: \"A\""},
          {209, "4"},
          {210, "4"},
          {215, "10"},
          {214, "20"}}},
        {"stamp text Position below", {{212, ""}, {210, "2"}}},
        {"shift lr ul 1 2 mm", {{218, "1"}, {219, "4"}, {220, "1"}, {222, "1"}, {221, "2"}}},
        {"mediafeed bypass\nmediatype silk", {{236, "1"}, {235, ""}, {230, ""}}},
        {"outputsize auto\noutputsize 30\"", {{231, "0"}, {232, "19"}}},
        {"outputsize 36 inch\ncutmethod 1 inch", {{232, ""}, {233, "2"}, {234, "25.4"}}},
        {"rotate landscape180\nemulation HPGL2", {{413, "5"}, {414, "1"}, {406, "7"}}},
        {"ascii line trunc eol cr left 1 cm fontsize 9 pt orientation landscape",
         {{416, "1"}, {417, "2"}, {419, "10"}, {422, "9"}, {423, "1"}}},
        {"calcomp eom 256 sync 2 checksum yes\nhpgl/2 plottertype HP7 origin centre",
         {{428, ""}, {429, "2"}, {425, "1"}, {435, "hp7"}, {434, "2"}, {431, ""}}},
        {"jobflagsheet size b+", {{103, "1"}, {104, "13"}}},
    };
    for (const auto& c : cases) {
        const CJobTicket ticket = Read("beginticket\n" + c.lines + "\nendticket");
        for (const auto& [number, text] : c.expected) {
            const Id id{number};
            const Reading got = RangeOf(id) == AttributeRange::Ticket ? ticket.GetTicketValue(id)
                                : RangeOf(id) == AttributeRange::Output
                                    ? ticket.GetOutputDefault(id)
                                    : ticket.GetBlockDefault(id);
            EXPECT_EQ(got.Text(), text) << number << " of " << c.lines;
        }
    }
}

TEST(TicketReader, FindsTheStartAndKeepsToItsPrefix)
{
    const std::string ticket = " %% BeginTicket\r\n%%user no\r\n\t%% user yes\r\n%% endticket\r\n";
    EXPECT_EQ(Read(std::string(10, '\n') + ticket).GetTicketValue(Id::UserName).Text(), "yes");

    const CJobTicket plot = Read(std::string(11, '\n') + ticket, ReadResult::SinglePlot);
    EXPECT_EQ(plot.GetTicketValue(Id::UserName).Text(), "checkplot");
    EXPECT_EQ(NameOf(plot, 0), "T.JT");
    EXPECT_EQ(plot.GetBlockValue(0, 0, Id::OrigDirectory).Text(), "C:\\IN");
}

TEST(TicketReader, ATicketCutShortLosesItsLastKeyword)
{
    CJobTicket ticket = Read("beginticket\nuser Ann\naccount 12\n", ReadResult::CutShort);
    EXPECT_TRUE(ticket.GetTicketValue(Id::Account).IsDefault());
    EXPECT_EQ(ticket.ReadFile(test::Scratch("absent")), ReadResult::NotOpened);
    EXPECT_EQ(ticket.GetTicketValue(Id::UserName).Text(), "Ann");
}

TEST(TicketReader, AMatrixIsAllBlocksByAllOutputs)
{
    const CJobTicket ticket = Read("beginticket\nmatrix\n" + Blocks({"a", "B", "c", "a"}) +
                                   Output("includeblock a\nincludeblock C") +
                                   Output("copies 7\nincludeblock b") + "endticket");
    ASSERT_EQ(ticket.CountEntries(), 3);
    ASSERT_EQ(ticket.CountOutputs(), 2);
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_EQ(ticket.GetOutputAttribute(entry, 0, Id::Printed).IsOn(), entry != 1);
        EXPECT_EQ(ticket.GetOutputAttribute(entry, 1, Id::Printed).IsOn(), entry == 1);
        EXPECT_EQ(ticket.GetOutputAttribute(entry, 1, Id::Copies).Int(), 7);
    }
    EXPECT_EQ(ticket.GetOutputValue(0, Id::IncludedBlocks).Text(), "a C ");
}

TEST(TicketReader, AMatrixTooLargeForMemoryIsRefusedAndLeavesTheTicket)
{
    const auto grid = [](bool matrix, std::size_t blocks, std::size_t outputs) {
        std::string text = matrix ? "beginticket\nmatrix\n" : "beginticket\n";
        for (std::size_t block = 0; block < blocks; ++block)
            text += "beginblock b" + std::to_string(block) + "\nendblock\n";
        for (std::size_t output = 0; output < outputs; ++output)
            text += "beginoutput\nendoutput\n";
        return text + "endticket";
    };
    constexpr std::size_t Side = 512;
    static_assert(Side * Side == MaxMatrixCells);

    CJobTicket ticket;
    ticket.SetTicketValue(Id::UserName, "kept");
    EXPECT_EQ(ReadJobTicket(ticket, grid(true, Side + 1, Side), "t.jt"), ReadResult::NotOpened);
    EXPECT_EQ(ticket.GetTicketValue(Id::UserName).Text(), "kept");

    EXPECT_EQ(ReadJobTicket(ticket, grid(false, Side + 1, Side), "t.jt"), ReadResult::Complete);
    EXPECT_EQ(ReadJobTicket(ticket, grid(true, Side, Side), "t.jt"), ReadResult::Complete);
    EXPECT_EQ(ticket.CountEntries() * ticket.CountOutputs(), static_cast<int>(MaxMatrixCells));
}

TEST(TicketReader, WithoutAMatrixEachOutputIsAnEntry)
{
    const CJobTicket ticket =
        Read("beginticket\n" + Blocks({"a", "B"}) +
             "beginblock look\n\nmirror on\ncopies 2\nendblock\n" + Output("includeblock a") +
             Output("includeblock a none") + Output("copies 9") +
             Output("includeblock a b look\ncopies 3") + "endticket");
    ASSERT_EQ(ticket.CountEntries(), 2);
    EXPECT_EQ(NameOf(ticket, 0), "a.plt");
    EXPECT_EQ(ticket.GetBlockValue(1, 0, Id::OrigName).Text(), "B.plt");
    EXPECT_TRUE(ticket.GetBlockValue(1, 0, Id::Mirror).IsOn());
    EXPECT_EQ(ticket.GetOutputAttribute(1, 0, Id::Copies).Int(), 3);
}

TEST(TicketReader, ATicketInInchesGetsLengthsConvertedOnce)
{
    CJobTicket ticket;
    ticket.SetTicketValue(Id::Units, 1);
    ReadJobTicket(ticket,
                  "beginticket\n" + Blocks({"a"}) + Output("includeblock a\nshift 2 3 inch") +
                      "endticket",
                  "t");
    EXPECT_EQ(ticket.GetOutputAttribute(0, 0, Id::ShiftFirst).Text(), "2");
}

TEST(TicketReader, LooksUpValuesBeforeTheFirstSection)
{
    const auto lookUp = [](LookupRequest request, const std::string& text) {
        int value = -1;
        const ReadResult result = LookupTicketInt(request, value, test::WriteScratch("t", text));
        return std::pair(result, value);
    };
    using enum ReadResult;
    using enum LookupRequest;
    EXPECT_EQ(lookUp(Copies, "beginticket\njobcopies 4\nendticket"), std::pair(Complete, 4));
    EXPECT_EQ(lookUp(Copies, "beginticket\n" + Output("copies 4")), std::pair(Complete, 0));
    EXPECT_EQ(lookUp(Matrix, "beginticket\nmatrix\nuser a"), std::pair(Complete, 1));
    EXPECT_EQ(lookUp(Copies, "beginticket\ncopies 4"), std::pair(CutShort, 0));
    EXPECT_EQ(lookUp(Copies, "IN;"), std::pair(SinglePlot, 0));
}

} // namespace
} // namespace tickets
