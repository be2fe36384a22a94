// The document service as web publishing meets it in a shop: the stand-in behind TLS with a
// certificate from a test authority that the client trusts through SSL_CERT_FILE, holding a
// vault, account, client, project and issue for the user, and tinyproxy with a password in front.
#pragma once

#include "qlnsclient/doc_service.h"
#include "qlnsclient/test_proxy.h"

#include <cstdlib>
#include <fmt/format.h>

#include <string>

namespace test {

/// The login that the stand-in takes, and the proxy's; tests look for both in the station folder.
inline constexpr const char* ServiceUser = "alice";
inline constexpr const char* ServicePassword = "Plotter-Login-7781";
inline constexpr const char* ProxyUser = "shop";
inline constexpr const char* ProxyPassword = "floor-secret";

/// The containers of the store, vault down to issue, and their names (`UserDefinedID`s).
inline constexpr const char* VaultId = "V1";
inline constexpr const char* AccountId = "A1";
inline constexpr const char* ClientId = "C1";
inline constexpr const char* ProjectId = "P1";
inline constexpr const char* IssueId = "I1";
inline constexpr const char* DisciplineId = "D1";

/// A certificate authority of the test's own, which signs the stand-in's certificate for
/// 127.0.0.1. The client trusts it, and nothing else, through SSL_CERT_FILE; verification stays on.
class TestAuthority {
public:
    TestAuthority()
    {
        Shell("openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
              "-subj '/CN=Shop Floor Test Authority' 2>/dev/null && "
              "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
              "-subj /CN=127.0.0.1 2>/dev/null && "
              "printf 'subjectAltName=IP:127.0.0.1\\n' > server.ext && "
              "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
              "-out server.pem -days 2 -extfile server.ext 2>/dev/null");
        ::setenv("SSL_CERT_FILE", Scratch("ca.pem").c_str(), 1);
    }
    ~TestAuthority() { ::unsetenv("SSL_CERT_FILE"); }
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;
};

/// The store: five levels with the publishing rights on the issue (0x1000) and the right to
/// create disciplines (0x200), and one discipline. `extra` is more JSON members of "containers".
inline std::string FiveLevelStore(int issueRights = 0x1200, const std::string& extraDocuments = {})
{
    const auto level = [](const char* id, const char* type, const char* parent, int rights) {
        return fmt::format(R"("{0}": {{"ID": "{0}", "Type": "{1}", "Name": "{0} name",
            "UserDefinedID": "{0}-label", "parent": "{2}", "UserRights": {3},
            "CanPublish": {4}}})",
                           id, type, parent, rights, rights & 0x1000 ? 1 : 0);
    };
    return fmt::format(
        R"({{"users": {{"{}": "{}"}}, "containers": {{{}, {}, {}, {}, {}, {}}},
        "documents": {{{}}}, "sfdocuments": {{}}}})",
        ServiceUser, ServicePassword, level(VaultId, "VAULT", "", 0),
        level(AccountId, "ACCOUNT", VaultId, 0), level(ClientId, "CLIENT", AccountId, 0),
        level(ProjectId, "PROJECT", ClientId, 0), level(IssueId, "ISSUE", ProjectId, issueRights),
        level(DisciplineId, "DISCIPLINE", IssueId, 0), extraDocuments);
}

/// The stand-in behind TLS, with the store above.
class PublishService {
public:
    explicit PublishService(const std::string& store = FiveLevelStore()) : service_(Start(store)) {}

    const DocService& Service() const { return service_; }
    int Port() const { return service_.port; }
    /// The store as the stand-in keeps it: a Python expression over `s`.
    std::string Store(const std::string& expression) const
    {
        return Shell(fmt::format(
            "python3 -c \"import json\ns=json.load(open('service/store.json'))\nprint({})\"",
            expression));
    }

private:
    static DocService Start(const std::string& store)
    {
        WriteScratch("service/store.json", store);
        return DocService({.tls = true, .certificate = "server.pem", .key = "server.key"});
    }

    TestAuthority authority_;
    DocService service_;
};

} // namespace test
