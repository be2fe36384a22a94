#include "platform/error.h"
#include "plotengine/queue/set_printing.h"
#include "records/image.h"
#include "records/printing_command.h"
#include "records/printing_set.h"
#include "records/scan.h"

#include <gtest/gtest.h>

namespace plotengine {
namespace {

using Code = records::PRINTING_COMMANDS;

records::Image DrawingWithMembers(int count)
{
    records::Image drawing;
    drawing.MinPenWidth = 0x01020304;
    while (count-- > 0)
        drawing.AddMember(std::make_unique<records::Image>());
    return drawing;
}

TEST(SetPrinting, ALaterPartyFindsTheRecordsInOrder)
{
    CSetPrinting producer;
    const SetId set = producer.StartSet({});
    ASSERT_TRUE(producer.AddImage(DrawingWithMembers(2), set));
    ASSERT_TRUE(producer.EndSet(set));

    CommandQueue consumer;
    const auto commands = consumer.TakeAll();
    std::vector<Code> codes;
    for (const auto& command : commands) {
        codes.push_back(command.Code);
        EXPECT_EQ(command.Id, set);
    }
    ASSERT_EQ(codes, (std::vector{Code::StartSet, Code::AddImage, Code::AttachImage,
                                  Code::AttachImage, Code::EndSet}));
    EXPECT_EQ(records::UnpackImage(commands[1].Payload).MinPenWidth, 0x01020304);
    EXPECT_TRUE(consumer.TakeAll().empty());
}

TEST(SetPrinting, APageTakesItsDocumentAlongOnlyWithTheDrawingThatItWasPostedWith)
{
    records::Image page;
    page.FileName = "/station/converted/flange_P1.TIF";
    page.SourceDocument = "/customers/flange.pdf";
    records::Image other;
    other.FileName = "/customers/plan.tif";
    CSetPrinting producer;
    ASSERT_TRUE(producer.AddImage(page, 1));
    ASSERT_TRUE(producer.AddImage(other, 1));
    const auto commands = CommandQueue().TakeAll();
    ASSERT_EQ(commands.size(), 2u);
    const records::Image taken = UnpackQueuedImage(commands[0].Payload);
    EXPECT_EQ(taken.FileName, page.FileName);
    EXPECT_EQ(taken.SourceDocument, page.SourceDocument);
    EXPECT_EQ(UnpackQueuedImage(commands[1].Payload).SourceDocument, "");

    // A producer that writes only the drawing's bytes into the slot leaves the older ones behind.
    std::vector<std::uint8_t> reused = commands[0].Payload;
    std::ranges::copy(records::PackImage(other), reused.begin());
    EXPECT_EQ(UnpackQueuedImage(reused).FileName, other.FileName);
    EXPECT_EQ(UnpackQueuedImage(reused).SourceDocument, "");

    page.SourceDocument = "/" + std::string(5000, 'd');
    EXPECT_THROW((void)producer.AddImage(page, 1), platform::Error);
}

TEST(SetPrinting, ARestartedProducerDoesNotReuseTheNumbersOfLiveSets)
{
    CSetPrinting engine({}, CSetPrinting::EngineIds);
    {
        CSetPrinting first;
        EXPECT_EQ(first.StartSet({}), 1u);
        first.STFUpdate({});
        EXPECT_EQ(first.StartSet({}), 3u);
    }
    EXPECT_EQ(engine.StartSet({}), CSetPrinting::EngineIds + 1);
    EXPECT_EQ(CSetPrinting().StartSet({}), 4u);
}

TEST(SetPrinting, AFullQueueRefusesAWholeDrawingButStillTakesTheEndOfItsSet)
{
    CSetPrinting producer({.command = {}, .drawing = {}});
    for (int i = 0; i < 3995; ++i)
        ASSERT_TRUE(producer.CancelSet(9));
    EXPECT_FALSE(producer.AddImage(DrawingWithMembers(4), 1));
    EXPECT_TRUE(producer.AddImage(DrawingWithMembers(3), 1));
    EXPECT_FALSE(producer.AddImage(DrawingWithMembers(0), 1));
    EXPECT_TRUE(producer.EndSet(1));
    EXPECT_EQ(producer.StartSet({}), NoSet);
    EXPECT_EQ(producer.Queue().TakeAll().size(), 4000u);
}

} // namespace
} // namespace plotengine
