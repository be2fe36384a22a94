#include "prefhost/proxy/proxy_values.h"

#include "platform/error.h"
#include "platform/hex.h"
#include "platform/registry.h"
#include "platform/secrets.h"
#include "platform/text.h"
#include "platform/win32_codes.h"

#include <functional>

namespace prefhost::proxy {
namespace {

using platform::HRESULT;
using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryValue;

constexpr std::uint8_t DefaultScrambleByte = 0x6B;
constexpr HRESULT NotFound = platform::HResultFromWin32(platform::win32::FileNotFound);
constexpr HRESULT TooLong = platform::HResultFromWin32(platform::win32::MoreData);
constexpr HRESULT NotOurs = platform::MakeHResult(0x80090005); // NTE_BAD_DATA

/// The value from the key, else from the older place.
std::optional<RegistryValue> Stored(std::string_view name)
{
    for (const std::string_view key : {ProxyKey, OlderProxyKey})
        if (std::optional<RegistryValue> value =
                RegistryKey(RegistryRoot::LocalMachine, key).Read(name))
            return value;
    return std::nullopt;
}

HRESULT Unscrambled(std::string_view scrambled, std::string& text)
{
    text = ScrambleBytes(scrambled);
    return platform::S_OK;
}

HRESULT PasswordOf(std::string_view name, const RegistryValue& stored, std::string& text)
{
    if (const platform::Bytes* bytes = std::get_if<platform::Bytes>(&stored)) {
        if (name != value::Password2)
            return NotAText;
        const std::optional<platform::Bytes> clear = platform::UnprotectBytes(*bytes);
        if (!clear)
            return NotOurs;
        text = platform::AsText(*clear);
        return platform::S_OK;
    }
    const std::string* storedText = std::get_if<std::string>(&stored);
    if (!storedText)
        return NotAText;
    if (name == value::Password)
        return Unscrambled(*storedText, text);
    const std::optional<platform::Bytes> scrambled = platform::FromHex(*storedText);
    if (!scrambled)
        return NotOurs;
    return Unscrambled(platform::AsText(*scrambled), text);
}

bool IsPasswordName(std::string_view name)
{
    return platform::EqualsNoCase(name, value::Password2) ||
           platform::EqualsNoCase(name, value::Password);
}

/// A value that is missing, or is not a text, keeps the default.
bool KeepsDefault(HRESULT result)
{
    return result == NotFound || result == NotAText;
}

} // namespace

std::uint8_t LegacyScrambleByte()
{
    return platform::Guarded(DefaultScrambleByte, [] {
        const std::optional<std::uint32_t> stored =
            RegistryKey(RegistryRoot::LocalMachine, CommonKey).ReadDword(ScrambleByteValue);
        return stored ? static_cast<std::uint8_t>(*stored) : DefaultScrambleByte;
    });
}

std::string ScrambleBytes(std::string_view text)
{
    const char key = static_cast<char>(LegacyScrambleByte());
    std::string scrambled(text);
    for (char& each : scrambled)
        each ^= key;
    return scrambled;
}

HRESULT ReadProxyValue(std::string_view name, std::string& text)
{
    try {
        const std::optional<RegistryValue> stored = Stored(name);
        if (!stored)
            return NotFound;
        std::string read;
        const HRESULT result =
            IsPasswordName(name)
                ? PasswordOf(platform::EqualsNoCase(name, value::Password) ? value::Password
                                                                           : value::Password2,
                             *stored, read)
                : (std::holds_alternative<std::string>(*stored)
                       ? (read = std::get<std::string>(*stored), platform::S_OK)
                       : NotAText);
        if (platform::Failed(result))
            return result;
        if (read.size() > LongestValue)
            return TooLong;
        text = std::move(read);
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

HRESULT ReadProxyValues(ProxyValues& values)
{
    values = {};
    std::string text;
    // In the order in which they have always been read: a failure leaves those after it unread.
    const auto read = [&](std::string_view name) {
        HRESULT result = ReadProxyValue(name, text);
        if (name == value::Password2 && KeepsDefault(result))
            result = ReadProxyValue(value::Password, text);
        return result;
    };
    const std::pair<std::string_view, std::function<void(const std::string&)>> steps[] = {
        {value::Port, [&](const std::string& port) { values.port = port; }},
        {value::ProxyType,
         [&](const std::string& type) {
             values.type = type == "0"   ? ProxyType::Direct
                           : type == "1" ? ProxyType::Named
                                         : ProxyType::System;
         }},
        {value::ReqAuth,
         [&](const std::string& flag) { values.requiresAuthentication = flag.starts_with('Y'); }},
        {value::Address, [&](const std::string& address) { values.address = address; }},
        {value::Username, [&](const std::string& user) { values.user = user; }},
        {value::Password2, [&](const std::string& password) { values.password = password; }},
    };
    for (const auto& [name, store] : steps) {
        const HRESULT result = read(name);
        if (platform::Succeeded(result))
            store(text);
        else if (!KeepsDefault(result))
            return result;
    }
    return platform::S_OK;
}

HRESULT ReadProxyValues(ProxyType* type, bool* requiresAuthentication, std::string* address,
                        std::string* port, std::string* user, std::string* password)
{
    if (!type || !requiresAuthentication || !address || !port || !user || !password)
        return platform::E_INVALIDARG;
    ProxyValues values;
    const HRESULT result = ReadProxyValues(values);
    *type = values.type;
    *requiresAuthentication = values.requiresAuthentication;
    *address = values.address;
    *port = values.port;
    *user = values.user;
    *password = values.password;
    return result;
}

HRESULT WriteProxyValue(std::string_view name, std::string_view text)
{
    try {
        const RegistryKey key(RegistryRoot::LocalMachine, ProxyKey);
        if (platform::EqualsNoCase(name, value::Password2))
            key.Write(value::Password2, platform::ProtectBytes(platform::AsBytes(text)));
        else
            key.WriteString(name, text);
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

HRESULT WriteProxyValues(const ProxyValues& values)
{
    const std::pair<std::string_view, std::string> writes[] = {
        {value::ProxyType, std::to_string(static_cast<int>(values.type))},
        {value::Address, values.address},
        {value::Port, values.port},
        {value::ReqAuth, values.requiresAuthentication ? "Y" : "N"},
        {value::Username, values.user},
        {value::Password2, values.password},
    };
    for (const auto& [name, text] : writes)
        if (const HRESULT result = WriteProxyValue(name, text); platform::Failed(result))
            return result;
    try {
        RegistryKey(RegistryRoot::LocalMachine, ProxyKey).DeleteValue(value::Password);
        return platform::S_OK;
    } catch (...) {
        return platform::CodeOfRegistryFailure();
    }
}

} // namespace prefhost::proxy
