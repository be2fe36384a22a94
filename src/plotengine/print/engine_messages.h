// Every message box of the engine and the scanner goes through here, so that one registry value
// can silence them all.
#pragma once

#include "platform/messenger.h"

namespace plotengine {

class EngineMessages {
public:
    /// Reads "RegistryMessageBoxSuppression", once.
    EngineMessages();

    /// A box that is suppressed, or belongs to an `unattended` set, is logged and answers itself.
    platform::Answer AskSuppressible(const platform::Box& box, bool unattended = false) const;
    void ShowSuppressibleMessage(const platform::Message& message, std::string caption = {},
                                 platform::Icon icon = platform::Icon::Warning) const;

private:
    bool suppressed_;
};

} // namespace plotengine
