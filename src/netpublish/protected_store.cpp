#include "netpublish/protected_store.h"

#include "platform/error.h"
#include "platform/registry.h"
#include "platform/secrets.h"
#include "platform/text.h"

#include <optional>

namespace netpublish {
namespace {

platform::RegistryKey Store()
{
    return {platform::RegistryRoot::LocalMachine, PrivateDataKey};
}

} // namespace

platform::HRESULT ProtectedStore::BindProtectedStore()
{
    if (binding_ == Binding::NotBound) {
        // Protecting makes the station's key when it has none, and fails only without one.
        const bool keyReady = platform::Guarded(false, [] {
            (void)platform::ProtectText("");
            return true;
        });
        binding_ = keyReady ? Binding::Bound : Binding::Unavailable;
    }
    return binding_ == Binding::Bound ? platform::S_OK : platform::E_NOTIMPL;
}

platform::HRESULT ProtectedStore::StorePrivateData(std::string_view name, std::string_view value)
{
    if (name.empty())
        return platform::E_INVALIDARG;
    if (const platform::HRESULT bound = BindProtectedStore(); platform::Failed(bound))
        return bound;
    try {
        Store().WriteString(name, platform::ProtectText(value));
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

platform::HRESULT ProtectedStore::RetrievePrivateData(std::string_view name, std::string& value)
{
    if (name.empty())
        return platform::E_INVALIDARG;
    if (const platform::HRESULT bound = BindProtectedStore(); platform::Failed(bound))
        return bound;
    try {
        const std::optional<std::string> stored = Store().ReadString(name);
        if (!stored)
            return PrivateDataNotFound;
        std::optional<std::string> clear = platform::UnprotectText(*stored);
        if (!clear)
            return PrivateDataNotOurs;
        value = std::move(*clear);
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

platform::HRESULT ProtectedStore::RetrievePrivateData(std::string_view name, std::string* value,
                                                      std::size_t& length)
{
    std::string stored;
    const platform::HRESULT result = RetrievePrivateData(name, stored);
    if (platform::Failed(result))
        return result;
    const std::size_t characters = platform::ToCodePoints(stored).size();
    if (!value) {
        length = characters + 1;
        return platform::S_OK;
    }
    const std::size_t given = length == 0 ? 0 : std::min(characters, length - 1);
    *value = platform::Characters(stored, 0, given);
    length = given + 1;
    return platform::S_OK;
}

platform::HRESULT ProtectedStore::DeletePrivateData(std::string_view name)
{
    if (name.empty())
        return platform::E_INVALIDARG;
    if (const platform::HRESULT bound = BindProtectedStore(); platform::Failed(bound))
        return bound;
    try {
        (void)Store().DeleteValue(name);
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

} // namespace netpublish
