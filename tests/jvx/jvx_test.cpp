#include "jvx/jvx.h"

#include "jvx/account.h"
#include "jvx/keyed_semaphore.h"
#include "jvx/rpc/server.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/station.h"
#include "platform/text.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <future>

namespace jvx {
namespace {

using namespace std::literals;
using rpc::Integers;
using rpc::Procedure;
using rpc::ValueReader;
using rpc::Values;
using testing::ElementsAre;

/// Answers what every connection needs, and whatever else a test scripts.
class Controller {
public:
    explicit Controller(std::u16string version = u"500.2.2002.041",
                        platform::TcpListener listener = platform::TcpListener::Local("LocalRpc"))
        : version_(std::move(version)),
          server_(std::move(listener), [this](Procedure procedure, ValueReader& request) {
              return Answer(procedure, request);
          })
    {}

    using Script = std::function<Values(ValueReader&)>;

    void On(Procedure procedure, Script script)
    {
        const std::scoped_lock lock(mutex_);
        scripts_[procedure] = std::move(script);
    }

    void On(Procedure procedure, Values reply)
    {
        On(procedure, [reply](ValueReader&) { return reply; });
    }

    /// The numbers of the procedures called since it was last asked.
    std::vector<int> Calls()
    {
        const std::scoped_lock lock(mutex_);
        return std::exchange(calls_, {});
    }

    std::uint16_t Port() const { return server_.Port(); }

private:
    Values Answer(Procedure procedure, ValueReader& request)
    {
        std::unique_lock lock(mutex_);
        calls_.push_back(static_cast<int>(procedure));
        const Script script = scripts_[procedure];
        lock.unlock();
        if (script)
            return script(request);
        switch (procedure) {
        case Procedure::Connect: return {request.Integer(), JVX_OK};
        case Procedure::ConnectionText: return {version_, JVX_OK};
        case Procedure::Login:
            request.Integer();
            return {rpc::ContextHandle(), request.Integer(), JVX_OK};
        case Procedure::CountInstances: return {19, JVX_OK};
        default: return {JVX_OK};
        }
    }

    std::u16string version_;
    std::mutex mutex_;
    std::map<Procedure, Script> scripts_;
    std::vector<int> calls_;
    rpc::Server server_;
};

struct Link {
    explicit Link(const char16_t* host = u"LocalHost")
    {
        JvxInit();
        EXPECT_EQ(JvxConnect(&connection, host, u"test", 0), JVX_OK);
        EXPECT_EQ(JvxLogin(&session, connection, u"ShopFloor", u""), JVX_OK);
    }
    ~Link() { JvxDisconnect(connection); }

    int connection = 0;
    int session = 0;
};

/// One integer and one text attribute.
struct Pair {
    int ids[2] = {20010, 7};
    char16_t text[TextCapacity] = u"";
    int number = -1;
    void* values[2] = {text, &number};
    int results[2] = {};
};

TEST(Jvx, AServerMadeOfImpacketUnderstandsEveryKindOfCall)
{
    platform::Process server({"/usr/bin/python3",
                              {test::SourcePath("tests/jvx/impacket_controller.py")},
                              test::Scratch()});
    while (!exists(test::Scratch("port")))
        ASSERT_FALSE(server.Wait(20ms)) << server.ErrorOutput();
    const auto port = test::Slurp(test::Scratch("port"));
    setenv("Jvx_TcpIp_Port", port.c_str(), 1);
    BuiltInAccount{"me", "pw"}.Store();

    int connection = 0, session = 0, handle = 0;
    ASSERT_EQ(JvxConnect(&connection, u"127.0.0.1", u"Desk", 0), JVX_OK) << server.ErrorOutput();
    ASSERT_EQ(JvxLogin(&session, connection, u"you", u"secret"), JVX_OK);
    Pair pair;
    ASSERT_EQ(JvxJobEnumStart(session, &handle, 3, 2, pair.ids), JVX_OK);
    EXPECT_EQ(JvxJobEnumNextElement(session, &handle, pair.values, pair.results), JVX_OK);
    EXPECT_EQ(std::pair(std::u16string(pair.text), pair.number), std::pair(u"Plan"s, 41));
    EXPECT_EQ(JvxUserEnumNextElement(session, &handle, pair.values, pair.results),
              JVX_EATTR_RESULT);
    EXPECT_EQ(std::pair(std::u16string(pair.text), pair.results[1]), std::pair(u"€"s, NoValue));
    EXPECT_EQ(JvxJobEnumNextElement(session, &handle, pair.values, pair.results), JVX_ENUMEND);
    EXPECT_EQ(JvxSetFeedInfo(session, 4, 2, pair.ids, pair.values, pair.results), JVX_OK);

    platform::Bytes block(20000);
    int length = 20000;
    EXPECT_EQ(JvxDataRead(session, 9, &length, block.data()), JVX_OK);
    EXPECT_EQ(std::tuple(length, block[19998], block[19999]), std::tuple(19999, 19998 % 251, 0));
    EXPECT_EQ(JvxDisconnect(connection), JVX_OK);
    EXPECT_EQ(JvxJobEnumNextElement(session, &handle, pair.values, pair.results), JVX_EHANDLE);

    using testing::EndsWith;
    EXPECT_THAT(
        platform::Lines(test::Slurp(test::Scratch("calls"))),
        ElementsAre(
            EndsWith(" 5 'Desk|' 13 'ncacn_ip_tcp|' 6 '" + port + "|' 421 15 '500.2.2002.041|'"),
            "5 70 20403 128", EndsWith(" 3 'me|' 3 'pw|'"), EndsWith(" 4 'you|' 7 'secret|'"),
            "16 80 3 1 [7] 1 [20010]", "51 80 13 14 15 16 12 2 1 1 7 2 2",
            "52 80 0 1 1 2 [4, 7] 2 [4, 20010] 1 1 1 1 [41] 2 '€|' 1 [2] [0]", "43 80 9 20000",
            "53 80 b'hhhhhhhhhhhhhhhhhhhh'", "53 80 b'hhhhhhhhhhhhhhhhhhhh'", "1 70"));
    unsetenv("Jvx_TcpIp_Port");
}

TEST(Jvx, EachConnectionChoosesProceduresByItsOwnServersVersion)
{
    Controller newest(u"500.2.2002.041", platform::TcpListener());
    setenv("Jvx_TcpIp_Port", std::to_string(newest.Port()).c_str(), 1);
    const std::tuple<const char16_t*, int, std::vector<int>> cases[] = {
        {u"219.9.2000.001", JVX_EVERSION, {8, 17, 32, 3}},
        {u"220.0.2001.001", JVX_OK, {2, 8, 17, 32, 3}},
        {u"221.0.2001.001", JVX_OK, {2, 8, 51, 52, 3}},
        {u"500.1.2002.001", JVX_OK, {2, 8, 51, 52, 3}},
        {u"500.2.2002.001", JVX_OK, {2, 8, 51, 52, 53}},
    };
    for (const auto& [version, login, calls] : cases) {
        Controller controller(version);
        const Link link;
        const Link other(u"127.0.0.1");
        controller.Calls();
        Pair pair;
        EXPECT_EQ(JvxLogin(&pair.number, link.connection, u"you", u""), login);
        JvxSessIdInfo(link.session, 2, pair.ids, pair.values, pair.results);
        JvxSetSetting(link.session, 2, pair.ids, pair.values, pair.results);
        EXPECT_EQ(JvxLogout(link.session), JVX_OK);
        EXPECT_EQ(controller.Calls(), calls);
    }
    unsetenv("Jvx_TcpIp_Port");
}

TEST(Jvx, TwoControllersThatNumberAlikeEachKeepTheirOwnConnectionAndSession)
{
    Controller local(u"221.0.2001.001"), remote(u"500.2.2002.041", platform::TcpListener());
    setenv("Jvx_TcpIp_Port", std::to_string(remote.Port()).c_str(), 1);
    for (Controller* controller : {&local, &remote}) {
        controller->On(Procedure::Connect, Values{7, JVX_OK});
        controller->On(Procedure::Login,
                       [sessions = std::make_shared<int>()](ValueReader&) -> Values {
                           return {rpc::ContextHandle(), ++*sessions, JVX_OK};
                       });
        // For the second session, after the one of the connect itself.
        controller->On(Procedure::WaitForNotification, Values{2, 109, 1, 2, JVX_OK});
    }
    const Link first, second(u"127.0.0.1");
    unsetenv("Jvx_TcpIp_Port");
    ASSERT_NE(first.connection, second.connection);
    ASSERT_NE(first.session, second.session);
    local.Calls();
    remote.Calls();

    char16_t version[TextCapacity] = {};
    EXPECT_EQ(JvxConnIdInfoStr(second.connection, 20403, version), JVX_OK);
    EXPECT_EQ(std::u16string(version), u"500.2.2002.041");
    EXPECT_EQ(Jvx_TestClientReady(second.session), JVX_OK);
    int got[4] = {};
    EXPECT_EQ(JvxNotificationWait(second.connection, 0, got, got + 1, got + 2, got + 3), JVX_OK);
    EXPECT_EQ(got[0], second.session);
    EXPECT_EQ(JvxSessIdInfoInt(second.session, 441, got), JVX_OK);
    EXPECT_EQ(got[0], second.connection);
    EXPECT_THAT(remote.Calls(), ElementsAre(5, 44, 38));
    EXPECT_THAT(local.Calls(), testing::IsEmpty());
}

TEST(Jvx, AWaitGoesInStepsAndHoldsUpNoOtherCall)
{
    Controller controller;
    const Link link;
    std::vector<int> steps;
    std::promise<void> waiting, answered;
    controller.On(Procedure::WaitForNotification, [&](ValueReader& request) -> Values {
        request.Integer();
        if (steps.emplace_back(request.Integer()) == 600)
            return {JVX_ENUMEND};
        waiting.set_value();
        answered.get_future().wait();
        return {5, 6, 7, 8, JVX_OK};
    });
    int got[4] = {};
    auto wait = std::async(
        [&] { return JvxNotificationWait(link.connection, 1300, got, got + 1, got + 2, got + 3); });
    waiting.get_future().wait();
    EXPECT_EQ(Jvx_TestClientReady(link.session), JVX_OK);
    answered.set_value();
    EXPECT_EQ(wait.get(), JVX_OK);
    EXPECT_THAT(steps, ElementsAre(600, 600, 100));
    EXPECT_THAT(got, ElementsAre(5, 6, 7, 8));
}

TEST(Jvx, ABusyOrLostServerGivesItsOwnCode)
{
    int id = 0;
    EXPECT_EQ(JvxConnect(&id, u"", u"", 0), JVX_ECONNFAILED);
    std::optional<Controller> controller(std::in_place);
    const Link link;
    controller->Calls();
    controller->On(Procedure::Login,
                   [](ValueReader&) -> Values { throw rpc::RpcError(rpc::Status::ServerTooBusy); });
    EXPECT_EQ(JvxLogin(&id, link.connection, u"you", u""), JVX_ETOOMANYSESSIONS);
    EXPECT_EQ(controller->Calls(), std::vector(6, 2));
    EXPECT_EQ(JvxConnect(&id, u"", u"", 0), JVX_ECONNFAILED);

    controller.reset();
    EXPECT_EQ(JvxFeedCount(link.session, &id), JVX_ECONNLOST);
    EXPECT_EQ(JvxDataClose(link.session, 1), JVX_EFAIL);
    EXPECT_EQ(JvxConnIdInfoInt(link.connection, JVX_CONN_TEST, &id), JVX_OK);
    EXPECT_EQ(id, JVX_FALSE);
    EXPECT_EQ(JvxDisconnect(link.connection), JVX_OK);
    EXPECT_EQ(JvxFeedCount(link.session, &id), JVX_ESESSIONID);
    EXPECT_EQ(JvxDisconnect(link.connection), JVX_ECONN);
}

TEST(Jvx, RepliesAreHeldToTheCallersBuffers)
{
    Controller controller;
    const Link link;
    Pair pair;
    const auto read = [&](int length, std::u16string pool) {
        controller.On(Procedure::Fetch, Values{Integers{length}, Integers{0}, Integers{0},
                                               Integers{1}, pool, JVX_OK});
        return JvxJobGetInfo(link.session, 1, 2, pair.ids, pair.values, pair.results);
    };
    EXPECT_EQ(read(9, u"short"), JVX_EFAIL);
    EXPECT_EQ(read(-1, u"short"), JVX_EFAIL);
    EXPECT_EQ(read(500, std::u16string(500, u'x')), JVX_OK);
    EXPECT_EQ(pair.text, std::u16string(127, u'x'));
    EXPECT_EQ(JvxGetPenInfo(link.session, 3, 2, 2, pair.ids, pair.values, pair.results),
              JVX_EPARAM);

    int count = 2, devices[3] = {};
    controller.On(Procedure::ListInstances, Values{Integers{4, 5, 6}, Integers(), 6, JVX_OK});
    EXPECT_EQ(JvxGetDeviceList(link.session, &count, devices), JVX_OK);
    EXPECT_EQ(count, 6);
    EXPECT_THAT(devices, ElementsAre(4, 5, 0));

    controller.Calls();
    pair.values[1] = nullptr;
    EXPECT_EQ(JvxSetSetting(link.session, 2, pair.ids, pair.values, pair.results), JVX_EPARAM);
    EXPECT_THAT(controller.Calls(), testing::IsEmpty());
}

TEST(Jvx, AnswersByDeviceType)
{
    Controller controller;
    const Link link;
    Integers asked;
    std::map<int, int> attributes;
    controller.On(Procedure::ReadSettings, [&](ValueReader& request) -> Values {
        for (int i = 0; i < 5; ++i)
            request.Integer();
        asked = request.List();
        return {JVX_OK};
    });
    controller.On(Procedure::Fetch, [&](ValueReader&) -> Values {
        Integers values;
        for (const int id : std::span(asked).subspan(1))
            values.push_back(attributes[id]);
        return {Integers(), Integers(values.size()), Integers(), values, u""s, JVX_OK};
    });

    int value = 0;
    EXPECT_EQ(JvxGetDeviceInfoInt(link.session, 805, 10825, &value), JVX_OK);
    EXPECT_THAT(asked, ElementsAre(9, 10825));
    EXPECT_EQ(JvxGetDeviceInfoInt(link.session, 9022, 10825, &value), JVX_ENOTSUP);
    EXPECT_EQ(JvxGetDeviceInfoInt(link.session, 804, 1040, &value), JVX_EATTRID);
    EXPECT_EQ(JvxGetDeviceInfoInt(link.session, 807, 10825, &value), JVX_EDEVICEID);
    EXPECT_EQ(JvxGetNetworkSettingInt(link.session, 9066, &value), JVX_EATTRID);
    EXPECT_EQ(JvxGetNetworkSettingInt(link.session, 9065, &value), JVX_ENOTSUP);

    const std::tuple<int, std::map<int, int>, int> states[] = {
        {801, {{10827, 841}}, 9032},
        {802, {{10828, 851}, {829, 1}}, 9031},
        {802, {{831, 1}}, 9033},
        {802, {{830, 1}}, 9030},
        {804, {{10828, 850}, {829, 1}}, 850},
        {804, {{830, 1}}, 9033},
        {9023, {{10825, 81}}, 9033},
        {9023, {}, 9032},
    };
    for (const auto& [type, given, state] : states) {
        attributes = given;
        EXPECT_EQ(JvxGetDeviceInfoInt(link.session, type, 10828, &value), JVX_OK);
        EXPECT_EQ(value, state) << type;
    }
}

TEST(Jvx, NamesCodes)
{
    EXPECT_STREQ(jvxerror(2201), "JVX_KJELMAR_FOLD");
    EXPECT_STREQ(jvxerror(43), "Unknown jvx error 43");
    EXPECT_STREQ(winerror(1722), "RPC_S_SERVER_UNAVAILABLE");
}

TEST(Jvx, AFailedClaimIsLoggedAndNotTakenForSuccess)
{
    auto first = sem_open(7, 1), second = sem_open(7, 5);
    EXPECT_EQ(sem_claim(first, ClaimMode::Wait), 0);
    EXPECT_EQ(sem_claim(second, ClaimMode::Try), 1);
    KeyedSemaphore invalid;
    EXPECT_EQ(sem_claim(invalid, ClaimMode::Wait), 1);
    EXPECT_THAT(test::Slurp(platform::ResolvePath(LogFilePath())),
                testing::EndsWith("\nsem (332) Error 851: sem_claim()[ -1]\n"));
}

TEST(Ndr, ReadsTheOtherByteOrder)
{
    const platform::Bytes reply = {0, 0, 0, 1, 0x20, 0xAC, 0, 0, 0, 0, 0, 26};
    ValueReader values(Unmarshal(Procedure::JobText, rpc::Way::Reply, {reply, true}));
    EXPECT_EQ(values.Text(), u"€");
    EXPECT_EQ(values.Result(), 26);
}

} // namespace
} // namespace jvx
