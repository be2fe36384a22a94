// The login dialog's state and rules, apart from its window: the host and user lists it offers,
// what it selects, the remembered password it fills in, and the histories a successful login
// updates. The window (LoginWindows) shows a LoginForm and hands back what was typed.
#pragma once

#include "netpublish/protected_store.h"
#include "netpublish/settings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netpublish {

/// How a showing of the login dialog ends; the numbers are the dialog's results.
enum class LoginAnswer : int {
    Ok = 1,
    Cancel = 2,
    /// The register-now button, also taken at once on the very first showing.
    Register = 206,
};

/// How the register-now dialog ends.
enum class RegisterAnswer : int {
    Cancel = 2,
    Closed = 22,
    NewUserLogin = 262,
};

/// The name of a remembered login password in the protected store.
std::string RememberedPasswordName(std::string_view user);

/// What the user typed and ticked in one showing.
struct LoginEntry {
    std::string host;
    std::string user;
    std::string password;
    bool secureConnection = false;
    bool rememberPassword = false;
};

class LoginForm {
public:
    /// Limits of the dialog's fields, in characters.
    static constexpr std::size_t LongestHost = 50;
    static constexpr std::size_t LongestUser = 25;
    static constexpr std::size_t LongestPassword = 25;

    /// Works on `settings`, which must outlive the form.
    explicit LoginForm(NetPublishSettings& settings);

    /// Makes ready for a showing: the lists, the selection and the password. On the very first
    /// showing with no host ever used it answers Register, and the dialog is not shown.
    std::optional<LoginAnswer> Prepare();

    /// The host list: the history, with the default service host put into the first empty entry,
    /// or over the oldest when the history is full and lacks it; later empty entries stay as
    /// empty lines.
    const std::vector<std::string>& HostList() const { return hostList_; }
    /// The users of the history that are not empty.
    const std::vector<std::string>& UserList() const { return userList_; }
    /// Into the lists, or none.
    std::optional<std::size_t> SelectedHost() const { return selectedHost_; }
    std::optional<std::size_t> SelectedUser() const { return selectedUser_; }

    /// What the fields hold: after Prepare, the selection and the remembered password; after
    /// Accept, what was typed.
    const LoginEntry& Entry() const { return entry_; }

    /// The user chose another entry of the user list: its remembered password, or "".
    void SelectUser(std::size_t index);

    /// OK: a host that starts with "http://" in any case loses it; the two boxes go to the
    /// settings.
    void Accept(LoginEntry entry);
    /// The register button: the two boxes go to the settings.
    void AcceptRegister(const LoginEntry& entry);

    /// After a successful login: the host and user lead their histories unless they are in them
    /// already, become the last host and user, and the password is remembered or forgotten.
    void SaveLoginHistory();

private:
    std::string RememberedPassword(std::string_view user);
    std::optional<std::size_t> FindByPrefix(const std::vector<std::string>& list,
                                            std::string_view text) const;

    NetPublishSettings& settings_;
    ProtectedStore store_;
    std::array<std::string, HistorySize> hostHistory_;
    std::array<std::string, HistorySize> userHistory_;
    std::vector<std::string> hostList_;
    std::vector<std::string> userList_;
    std::optional<std::size_t> selectedHost_;
    std::optional<std::size_t> selectedUser_;
    LoginEntry entry_;
    bool shownBefore_ = false;
    bool firstRun_ = false;
};

/// The windows of a login, which the windows of web publishing implement. Each call is modal
/// and returns when the user has answered.
class LoginWindows {
public:
    virtual ~LoginWindows() = default;

    /// Shows the login dialog over a prepared form. On Ok or Register the dialog has called the
    /// form's Accept or AcceptRegister with what was typed.
    virtual LoginAnswer ShowLogin(LoginForm& form) = 0;
    /// Offers to register a new user with the service.
    virtual RegisterAnswer ShowRegisterNow() = 0;
    /// Says that the host cannot be reached and what to check.
    virtual void ShowConnectionHelp() = 0;
};

} // namespace netpublish
