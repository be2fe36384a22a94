// The fixtures of the session tests: a connection that goes to the document service stand-in
// directly, and a session logged on to a stand-in of its own.
#pragma once

#include "doc_service.h"
#include "error_records.h"

#include "qlnsclient/session.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace test {

using platform::HRESULT;
using platform::Ptr;
using platform::Variant;
using qlnsclient::IQLNSSession4;
using namespace platform::results;

/// A connection that goes to the stand-in directly, whatever proxy the environment names.
class ConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        connection = platform::MakeObject<qlnsclient::Connection>();
        ASSERT_EQ(connection->SetProxyInfo(Variant(0), Variant::Missing(), Variant::Missing(),
                                           Variant::Missing(), Variant::Missing()),
                  S_OK);
    }

    HRESULT LogOn(const test::DocService& service, const char* password, Variant* session,
                  bool tls = false)
    {
        return connection->Open(Variant("127.0.0.1"), Variant("/qlns/service.dll"),
                                Variant("alice"), Variant(password), Variant(service.port),
                                Variant(tls ? 1 : 0), session);
    }

    /// A session logged on with the right password, or none.
    Ptr<IQLNSSession4> Open(const test::DocService& service, bool tls = false)
    {
        Variant session;
        if (LogOn(service, "secret", &session, tls) != S_OK)
            return nullptr;
        return SessionIn(session);
    }

    static Ptr<IQLNSSession4> SessionIn(const Variant& session)
    {
        return session.GetIf<Ptr<platform::IDispatch>>()->As<IQLNSSession4>();
    }

    static std::string Random(std::size_t size)
    {
        std::mt19937 generator(static_cast<unsigned>(size));
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(generator());
        return bytes;
    }

    Ptr<qlnsclient::Connection> connection;
};

/// What the session tests work in: a project that the user may publish into (the right 0x1000
/// and CanPublish), one discipline of it and one document in it.
inline constexpr const char* SessionStore = R"({
  "containers": {
    "C1": {"ID": "C1", "Type": "PROJECT", "Name": "Bridge", "UserRights": 4096, "CanPublish": 1,
           "parent": "V1"},
    "D1": {"ID": "D1", "Type": "DISCIPLINE", "Name": "Civil", "parent": "C1"}
  },
  "documents": {
    "R1": {"ID": "R1", "Name": "Deck plan", "DisciplineID": "D1", "parent": "C1"}
  },
  "sfdocuments": {}
})";

/// A session logged on to a stand-in of its own, which holds the store above.
class SessionTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        WriteScratch("service/store.json", SessionStore);
        session = Open(service);
        ASSERT_TRUE(session);
    }

    std::string SessionId()
    {
        Variant id;
        EXPECT_EQ(session->get_SessionID(&id), S_OK);
        const auto* text = id.GetIf<std::string>();
        return text ? *text : "(none)";
    }

    /// Advises an event sink on the session and gives its cookie.
    std::uint32_t Advise(platform::IUnknown* sink)
    {
        std::uint32_t cookie = 0;
        EXPECT_EQ(EventPoint()->Advise(sink, &cookie), S_OK);
        return cookie;
    }
    void Unadvise(std::uint32_t cookie) { EXPECT_EQ(EventPoint()->Unadvise(cookie), S_OK); }

    /// The upload of a two-phase operation ended after phase 1: it was aborted on the service,
    /// which keeps nothing of it.
    void ExpectAbortedAfterPhaseOne(const char* op)
    {
        const auto ops = service.Operations();
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back(), "ChunkedRequestAbort");
        EXPECT_EQ(std::count(ops.begin(), ops.end(), op), 1);
        EXPECT_EQ(test::Shell("ls service/uploads | wc -l"), "0\n");
    }

    test::DocService service;
    Ptr<IQLNSSession4> session;

private:
    Ptr<qlnsclient::IConnectionPoint> EventPoint()
    {
        Ptr<qlnsclient::IConnectionPoint> point;
        EXPECT_EQ(session.As<qlnsclient::IConnectionPointContainer>()->FindConnectionPoint(
                      qlnsclient::IQLNSSessionEvents::Iid, point.Put()),
                  S_OK);
        return point;
    }
};

/// The rest of a reply stream, read in small pieces.
inline std::string ReadAll(const Variant& stream)
{
    const auto* unknown = stream.GetIf<Ptr<platform::IUnknown>>();
    const auto reader = unknown ? unknown->As<qlnsclient::ISequentialStream>() : nullptr;
    if (!reader)
        return "(no stream)";
    std::string text;
    char buffer[7];
    std::uint32_t read = 0;
    do {
        if (reader->Read(buffer, sizeof buffer, &read) != S_OK)
            return "(read failed)";
        text.append(buffer, read);
    } while (read > 0);
    return text;
}

} // namespace test
