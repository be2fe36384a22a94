// What the proxy settings dialog shows and checks: the proxy values as its fields, and the rules
// by which OK stores them or keeps the dialog open.
#pragma once

#include "platform/message.h"
#include "prefhost/proxy/proxy_values.h"

#include <cstdint>
#include <string>

namespace gatewayprefs {

struct ProxyForm {
    prefhost::proxy::ProxyType type = prefhost::proxy::ProxyType::System;
    bool requiresAuthentication = false;
    std::string address;
    std::string port;
    std::string user;
    std::string password;
    std::string confirmation;
    std::string domain;

    bool operator==(const ProxyForm&) const = default;
};

/// The stored values, or the defaults when the registry may not be changed: only who may change
/// the machine's settings sets the proxy.
[[nodiscard]] ProxyForm LoadProxyForm();

/// A stored "domain\name": the backslash counts from the second character on, so that a name that
/// begins with one is a name alone.
void SplitUser(const std::string& stored, std::string& domain, std::string& user);

enum class SaveOutcome {
    Saved,      ///< the dialog closes
    Refused,    ///< the dialog stays open with the message
    NotWritten, ///< the dialog closes after the message
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    platform::Message message = {}; ///< the text to show; number 0 for none
};

/// Checks a named proxy's fields in the program's order, then writes every value. A password
/// that differs from its confirmation clears both.
[[nodiscard]] SaveResult SaveProxyForm(ProxyForm& form);

} // namespace gatewayprefs
