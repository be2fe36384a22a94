#include "netpublish/login.h"

#include "netpublish/text_helpers.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "prefhost/proxy/proxy_values.h"

#include <algorithm>

namespace netpublish {
namespace {

constexpr std::string_view RememberedPasswordPrefix = "L$NetPublish";
/// The forms in which older versions kept the password, scrambled; read, never written.
constexpr std::string_view LegacyHexPassword = "LastServSocket";
constexpr std::string_view LegacyPassword = "LastSocket";
constexpr std::string_view WebPrefix = "http://";
/// The longest remembered password that is read back, in characters.
constexpr std::size_t LongestRemembered = 255;

platform::RegistryKey LastSettings()
{
    return platform::RegistryKey(platform::RegistryRoot::CurrentUser, SettingsKey)
        .SubKey("LastSettings");
}

std::optional<std::string> LegacyValue(std::string_view name)
{
    auto value = platform::Guarded(std::optional<std::string>(),
                                   [&] { return LastSettings().ReadString(name); });
    if (value && value->empty())
        return std::nullopt;
    return value;
}

bool Contains(const std::array<std::string, HistorySize>& history, std::string_view entry)
{
    return std::ranges::any_of(
        history, [&](const std::string& known) { return platform::EqualsNoCase(known, entry); });
}

/// `entry` leads the history unless it is in it already; an empty entry of the dialog's copy
/// leaves the record's entry as it was.
void Lead(std::array<std::string, HistorySize>& record,
          const std::array<std::string, HistorySize>& shown, const std::string& entry)
{
    if (entry.empty() || Contains(shown, entry))
        return;
    record[0] = entry;
    for (std::size_t at = 1; at < HistorySize; ++at) {
        if (!shown[at - 1].empty())
            record[at] = shown[at - 1];
    }
}

} // namespace

std::string RememberedPasswordName(std::string_view user)
{
    return std::string(RememberedPasswordPrefix) + std::string(user);
}

LoginForm::LoginForm(NetPublishSettings& settings) : settings_(settings) {}

std::optional<LoginAnswer> LoginForm::Prepare()
{
    if (!shownBefore_ && !firstRun_ && settings_.machineLogin.empty()) {
        firstRun_ = true;
        return LoginAnswer::Register;
    }

    // Hosts: the history, with the default service host in the first free entry; a full history
    // that lacks it loses its oldest entry to it.
    const std::string defaultHost = DefaultServiceHost();
    hostHistory_ = settings_.machines;
    hostList_.clear();
    const bool knowsDefault = Contains(hostHistory_, defaultHost);
    bool pastFirstEmpty = false;
    for (std::size_t at = 0; at < HistorySize; ++at) {
        if (!hostHistory_[at].empty()) {
            hostList_.push_back(hostHistory_[at]);
        } else if (!pastFirstEmpty && !knowsDefault) {
            pastFirstEmpty = true;
            hostHistory_[at] = settings_.machines[at] = defaultHost;
            hostList_.push_back(defaultHost);
        } else {
            pastFirstEmpty = true;
            hostList_.emplace_back();
        }
    }
    if (!pastFirstEmpty && !knowsDefault) {
        hostHistory_.back() = settings_.machines.back() = defaultHost;
        hostList_.back() = defaultHost;
    }

    userHistory_ = settings_.users;
    userList_.clear();
    for (const std::string& user : userHistory_) {
        if (!user.empty())
            userList_.push_back(user);
    }

    if (!shownBefore_) {
        entry_.host = settings_.machineLogin;
        if (platform::EqualsNoCase(entry_.host, FormerDefaultHost())) {
            entry_.host = defaultHost;
            settings_.secureConnection = true;
        }
        entry_.user = settings_.userLogin;
    }
    // A later showing keeps what was typed, even when the list does not have it.
    selectedHost_ = FindByPrefix(hostList_, entry_.host);
    selectedUser_ = FindByPrefix(userList_, entry_.user);
    if (!shownBefore_) {
        if (!selectedHost_ && !hostList_.empty())
            selectedHost_ = 0;
        if (!selectedUser_ && !userList_.empty())
            selectedUser_ = 0;
        if (selectedHost_)
            entry_.host = hostList_[*selectedHost_];
        if (selectedUser_)
            entry_.user = userList_[*selectedUser_];
    }

    entry_.secureConnection = settings_.secureConnection;
    entry_.rememberPassword = settings_.passCheck;
    if (!shownBefore_)
        entry_.password = RememberedPassword(entry_.user);
    shownBefore_ = true;
    return std::nullopt;
}

std::optional<std::size_t> LoginForm::FindByPrefix(const std::vector<std::string>& list,
                                                   std::string_view text) const
{
    if (text.empty())
        return std::nullopt;
    const auto exact = std::ranges::find_if(
        list, [&](const std::string& entry) { return platform::EqualsNoCase(entry, text); });
    if (exact != list.end())
        return static_cast<std::size_t>(exact - list.begin());
    if (shownBefore_)
        return std::nullopt;
    const auto prefix = std::ranges::find_if(
        list, [&](const std::string& entry) { return platform::StartsWithNoCase(entry, text); });
    if (prefix != list.end())
        return static_cast<std::size_t>(prefix - list.begin());
    return std::nullopt;
}

void LoginForm::SelectUser(std::size_t index)
{
    if (index >= userList_.size())
        return;
    selectedUser_ = index;
    entry_.user = userList_[index];
    entry_.password = RememberedPassword(entry_.user);
}

void LoginForm::Accept(LoginEntry entry)
{
    if (platform::StartsWithNoCase(entry.host, WebPrefix))
        entry.host.erase(0, WebPrefix.size());
    AcceptRegister(entry);
    entry_ = std::move(entry);
}

void LoginForm::AcceptRegister(const LoginEntry& entry)
{
    settings_.secureConnection = entry.secureConnection;
    settings_.passCheck = entry.rememberPassword;
    entry_ = entry;
}

void LoginForm::SaveLoginHistory()
{
    Lead(settings_.machines, hostHistory_, entry_.host);
    settings_.machineLogin = entry_.host;
    Lead(settings_.users, userHistory_, entry_.user);
    settings_.userLogin = entry_.user;
    hostHistory_ = settings_.machines;
    userHistory_ = settings_.users;

    const std::string name = RememberedPasswordName(entry_.user);
    if (settings_.passCheck) {
        // Without a protected store the password is simply not remembered.
        (void)store_.StorePrivateData(name, entry_.password);
        return;
    }
    (void)store_.DeletePrivateData(name);
    platform::Guarded([] {
        const platform::RegistryKey last = LastSettings();
        for (const std::string_view legacy : {LegacyPassword, LegacyHexPassword}) {
            if (last.ReadString(legacy))
                last.WriteString(legacy, "");
        }
    });
}

std::string LoginForm::RememberedPassword(std::string_view user)
{
    if (user.empty())
        return {};
    std::string password;
    std::size_t length = LongestRemembered + 1;
    if (platform::Succeeded(
            store_.RetrievePrivateData(RememberedPasswordName(user), &password, length)))
        return password;
    if (const auto hex = LegacyValue(LegacyHexPassword)) {
        const platform::Bytes bytes = HexDecodeBytes(*hex);
        return platform::DecodeStoredText(
            prefhost::proxy::ScrambleBytes(std::string(bytes.begin(), bytes.end())));
    }
    if (const auto scrambled = LegacyValue(LegacyPassword))
        return platform::DecodeStoredText(prefhost::proxy::ScrambleBytes(*scrambled));
    return {};
}

} // namespace netpublish
