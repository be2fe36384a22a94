#include "platform/bytes.h"
#include "platform/error.h"
#include "shopfloor/shell/dde_file_image.h"
#include "shopfloor/shell/dde_service.h"

#include <gmock/gmock.h>

#include <future>

namespace shopfloor::shell {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class DdeServiceTest : public testing::Test {
protected:
    platform::DdeReply Execute(const std::string& text)
    {
        auto reply = std::async(std::launch::async, [&] {
            EXPECT_TRUE(client.Connect(DdeServiceName, DdeTopic));
            return client.Execute(text);
        });
        while (reply.wait_for(0s) != std::future_status::ready)
            service.Window().Dispatch(5ms);
        return reply.get();
    }

    bool busy = false;
    DdeService service{[this] { return busy; }};
    platform::DdeClient client;
};

TEST_F(DdeServiceTest, AnswersEachKindOfRequestWithItsStatuses)
{
    std::vector<DdeCommand> ran;
    service.On(DdeVerb::Zoom, [&](const DdeCommand& command) {
        ran.push_back(command);
        return DdeStatus::Finished;
    });
    service.On(DdeVerb::Check,
               [](const DdeCommand&) -> DdeStatus { throw platform::Error("Bad"); });

    const std::pair<const char*, std::vector<int>> cases[] = {
        {R"([zoom("a b, c.plt","0.5") /M/x])", {5, 5, 0}},
        {R"([zoom("a.plt")])", {5, 2}},
        {R"([zoom("a.plt", "2")])", {5, 2}},
        {R"([zoom("a.plt)", {5, 2}},
        {R"([Zoom("a.plt","2")])", {5}},
        {R"([check("a.plt")])", {5, 5, 9}},
    };
    for (const auto& [text, statuses] : cases) {
        const auto reply = Execute(text);
        EXPECT_TRUE(reply.acknowledged) << text;
        EXPECT_EQ(reply.statuses, statuses) << text;
    }
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_THAT(ran[0].arguments, ElementsAre("a b, c.plt", "0.5"));
    EXPECT_TRUE(ran[0].Minimises());

    busy = true;
    EXPECT_FALSE(Execute(cases[0].first).acknowledged);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DdeServiceTest, ARegisteredWindowHearsOfOneJobClosing)
{
    std::vector<platform::WindowMessage> heard;
    platform::MessageWindow listener([&](const platform::WindowMessage& message) {
        heard.push_back(message);
        return 0;
    });
    Execute("[register(\"" + std::to_string(listener.Id()) + R"(","1100","7")])");
    service.SendJobCloseNotice();
    service.SendJobCloseNotice();
    platform::PostMessage(listener.Id(), {.message = 1});
    while (heard.empty() || heard.back().message != 1)
        listener.Dispatch(100ms);
    EXPECT_THAT(heard, ElementsAre(platform::WindowMessage{1100, 7}, platform::WindowMessage{1}));
}

TEST(DdeFileImage, HasItsFieldsWhereClientsExpectThem)
{
    records::StoredImage drawing;
    drawing.Media = static_cast<records::Media>(3);
    drawing.BorderRemoval = drawing.Visible = true;
    drawing.Mirror = 1;
    drawing.PassThrough = 2;
    drawing.HorzDPI = 400;
    drawing.FileName = "/plots/a.plt";
    auto record = EncodeDdeFileImage(drawing);

    ASSERT_EQ(record.size(), 704u);
    const auto word = [&](std::size_t at) {
        return platform::ByteReader(std::span(record).subspan(at)).U32();
    };
    EXPECT_THAT((std::array{word(60), word(120), word(128), word(160)}), ElementsAre(3, 1, 1, 1));
    EXPECT_EQ(DdeFileImagePath(record), drawing.FileName);

    record[48] = 5;
    record[128] = 0xF0;
    const records::StoredImage poked = ApplyDdeFileImage(record, drawing);
    drawing.Copies = 5;
    drawing.Mirror = 0;
    EXPECT_EQ(poked, drawing);

    EXPECT_THROW(DdeFileImagePath(std::span(record).first(703)), platform::FormatError);
    std::fill_n(record.begin() + 440, 260, 'x');
    EXPECT_THROW(DdeFileImagePath(record), platform::FormatError);
}

} // namespace
} // namespace shopfloor::shell
