// The document service stand-in with a shop's containers, and a login that the test scripts.
#pragma once

#include "netpublish/login.h"
#include "netpublish/qlns_helper.h"
#include "netpublish/settings.h"
#include "qlnsclient/doc_service.h"
#include "recording_presenter.h"

#include <deque>
#include <optional>

namespace netpublish::test {

/// Answers the login dialog with the entries given, one per showing, and cancels when they run
/// out; what the form offered at each showing is kept.
class ScriptedLogin final : public LoginWindows {
public:
    std::deque<std::optional<LoginEntry>> entries;
    std::deque<RegisterAnswer> registerAnswers;
    std::vector<LoginEntry> offered;
    std::vector<std::vector<std::string>> hostLists;
    int connectionHelps = 0;

    LoginAnswer ShowLogin(LoginForm& form) override
    {
        offered.push_back(form.Entry());
        hostLists.push_back(form.HostList());
        if (entries.empty() || !entries.front()) {
            if (!entries.empty())
                entries.pop_front();
            return LoginAnswer::Cancel;
        }
        form.Accept(*entries.front());
        entries.pop_front();
        return LoginAnswer::Ok;
    }
    RegisterAnswer ShowRegisterNow() override
    {
        if (registerAnswers.empty())
            return RegisterAnswer::Cancel;
        const RegisterAnswer answer = registerAnswers.front();
        registerAnswers.pop_front();
        return answer;
    }
    void ShowConnectionHelp() override { ++connectionHelps; }
};

/// The user whom the stand-in knows.
inline LoginEntry Alice(const ::test::DocService& service, std::string password = "secret")
{
    return {.host = "127.0.0.1:" + std::to_string(service.port),
            .user = "alice",
            .password = std::move(password)};
}

} // namespace netpublish::test
