#include "tickets/job_ticket.h"

#include <gtest/gtest.h>

namespace tickets {
namespace {

using Id = TicketAttribute;
constexpr int All = CJobTicket::All;

CJobTicket Grid(int entries, int outputs)
{
    CJobTicket ticket;
    while (ticket.CountEntries() < entries)
        ticket.AddEntry();
    while (ticket.CountOutputs() < outputs)
        ticket.AddOutput();
    return ticket;
}

TEST(JobTicket, AValueEqualToItsDefaultFollowsTheDefault)
{
    CJobTicket ticket = Grid(2, 1);
    ticket.SetBlockDefault(Id::Name, "a");
    ticket.SetBlockValue(0, 0, Id::Name, "a");
    ticket.SetBlockValue(1, 0, Id::Name, "b");
    EXPECT_TRUE(ticket.PromoteBlockValue(1, 0, Id::Name));
    EXPECT_EQ(ticket.GetBlockValue(0, 0, Id::Name).Text(), "b");
    EXPECT_TRUE(ticket.GetBlockValue(1, 0, Id::Name).IsSet());

    EXPECT_FALSE(ticket.SetBlockValue(0, 0, Id::Copies, 1));
    EXPECT_FALSE(ticket.SetCellValue(0, 1, Id::Copies, 1));
    ticket.SetTicketValue(Id::UserName, " \t ");
    EXPECT_EQ(ticket.GetTicketValue(Id::UserName).Text(), "");
    EXPECT_EQ(AttributeValue("3;4").List(), (IntegerList{3, 4, 0, 0, 0}));
}

TEST(JobTicket, LengthsAreKeptInMillimetres)
{
    CJobTicket ticket = Grid(1, 1);
    ticket.SetTicketValue(Id::Units, 1);
    ticket.SetCellValue(0, 0, Id::ShiftFirst, 1);
    ticket.SetBlockValue(0, 0, Id::PenTable, "1 - 8 1 16;junk;9 - 9 2 3");
    EXPECT_EQ(ticket.GetCellValue(0, 0, Id::ShiftFirst).Text(), "1");
    ticket.ResetTicketValue(Id::Units);
    EXPECT_EQ(ticket.GetCellValue(0, 0, Id::ShiftFirst).Text(), "25.4");
    EXPECT_EQ(ticket.GetBlockValue(0, 0, Id::PenTable).Text(), "1 - 8 25.400000 16;");
}

TEST(JobTicket, AMatrixSharesSettingsAndMovesThemWithTheirOutput)
{
    CJobTicket ticket = Grid(4, 3);
    ticket.SetTicketValue(Id::Matrix, "yes");
    ticket.SetOutputAttribute(3, 1, Id::Copies, 5);
    ticket.SetOutputAttribute(3, 1, Id::Printed, true);

    EXPECT_NE(ticket.MoveOutput(1, Direction::Back, 9), 0);
    EXPECT_EQ(ticket.MoveOutput(2, Direction::Back, 1), 0);
    EXPECT_NE(ticket.MoveEntry(3, Direction::Front, 2), 0);
    EXPECT_TRUE(ticket.RemoveOutput(0));
    EXPECT_EQ(ticket.GetOutputAttribute(0, 1, Id::Copies).Int(), 5);
    EXPECT_TRUE(ticket.GetOutputAttribute(1, 1, Id::Printed).IsOn());
    EXPECT_FALSE(ticket.GetOutputAttribute(3, 1, Id::Printed).IsOn());
    EXPECT_TRUE(ticket.FindValue(All, All, All, Id::Copies, 5));
    EXPECT_FALSE(ticket.FindValue(All, 0, All, Id::Copies, 5));
}

TEST(JobTicket, FindsAndRemovesBlocks)
{
    CJobTicket ticket = Grid(2, 1);
    ticket.SetBlockValue(1, ticket.AddBlock(1), Id::Name, "x");
    EXPECT_TRUE(ticket.FindValue(All, All, All, Id::Name, "x"));
    EXPECT_FALSE(ticket.FindValue(All, All, 1, Id::Name, "x")) << "entry 0 has no such block";
    EXPECT_TRUE(ticket.RemoveBlock(All, 1));
    EXPECT_FALSE(ticket.FindValue(All, All, All, Id::Name, "x"));
    EXPECT_TRUE(ticket.RemoveEntry(All));
    EXPECT_FALSE(ticket.RemoveEntry(All));
}

} // namespace
} // namespace tickets
