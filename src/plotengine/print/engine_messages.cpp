#include "plotengine/print/engine_messages.h"

#include "platform/log.h"
#include "platform/registry.h"

namespace plotengine {
namespace {

bool ReadMessageBoxSuppression()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Quorrel\\Hollenby\\2.0");
    return key.ReadDword("RegistryMessageBoxSuppression").value_or(0) != 0;
}

} // namespace

EngineMessages::EngineMessages() : suppressed_(ReadMessageBoxSuppression()) {}

platform::Answer EngineMessages::AskSuppressible(const platform::Box& box, bool unattended) const
{
    if (!suppressed_ && !unattended)
        return platform::Show(box);
    platform::LogWarning(box.message.text);
    return platform::UnattendedAnswer(box);
}

void EngineMessages::ShowSuppressibleMessage(const platform::Message& message, std::string caption,
                                             platform::Icon icon) const
{
    AskSuppressible({.message = message, .icon = icon, .caption = std::move(caption)});
}

} // namespace plotengine
