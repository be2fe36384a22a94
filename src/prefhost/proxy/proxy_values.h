// How the station reaches the document service: the proxy values in the machine's registry. The
// proxy settings program writes them and web publishing reads them, both through this module.
//
// Every value is a text of at most 255 characters under ProxyKey, or else under OlderProxyKey,
// where a partner product of an earlier installation kept them. The password is stored protected
// with the station's key, as bytes in "Password2". Two older forms are still read and never
// written: "Password2" as hexadecimal text and "Password" as text, both of the password's bytes
// combined with LegacyScrambleByte() by exclusive or.
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace prefhost::proxy {

inline constexpr std::string_view ProxyKey = R"(Software\Wuq\WZX\Common\Proxy)";
inline constexpr std::string_view OlderProxyKey = R"(SOFTWARE\Quorrel\Hollenby\LastSettings\Proxy)";

/// The names of the values.
namespace value {
inline constexpr std::string_view ProxyType = "ProxyType";
inline constexpr std::string_view Address = "Address";
inline constexpr std::string_view Port = "Port";
inline constexpr std::string_view ReqAuth = "ReqAuth";
inline constexpr std::string_view Username = "Username";
inline constexpr std::string_view Password2 = "Password2";
inline constexpr std::string_view Password = "Password";
} // namespace value

/// The numbers are the stored texts.
enum class ProxyType : int { Direct = 0, Named = 1, System = 2 };

inline constexpr std::size_t LongestValue = 255;

/// 0x8007070C: a value that is not a text where a text is wanted.
inline constexpr platform::HRESULT NotAText = platform::HResultFromWin32(1804);

struct ProxyValues {
    ProxyType type = ProxyType::System;
    bool requiresAuthentication = false;
    std::string address;
    std::string port;
    std::string user; ///< "domain\name" when a domain is given.
    std::string password;

    bool operator==(const ProxyValues&) const = default;
};

/// One value, as text; "Password2" and "Password" give the password in the clear. S_OK, or:
/// ERROR_FILE_NOT_FOUND as an HRESULT when neither key has it, NotAText, ERROR_MORE_DATA when it
/// is longer than LongestValue, NTE_BAD_DATA for a protected password that this station cannot
/// read, E_ACCESSDENIED or E_FAIL when the registry cannot be read.
[[nodiscard]] platform::HRESULT ReadProxyValue(std::string_view name, std::string& text);

/// All of them. A value that is missing, or is not a text, keeps its default; any other failure
/// of a value is returned, with the values read before it filled in. The registry is only read,
/// so that a user who may not change the machine's settings still connects through the proxy.
[[nodiscard]] platform::HRESULT ReadProxyValues(ProxyValues& values);
/// The same for callers that pass each result on its own; E_INVALIDARG when one is missing.
[[nodiscard]] platform::HRESULT ReadProxyValues(ProxyType* type, bool* requiresAuthentication,
                                                std::string* address, std::string* port,
                                                std::string* user, std::string* password);

/// One value under ProxyKey; "Password2" is protected before it is stored. S_OK, or
/// E_ACCESSDENIED when the registry may not be changed, or E_FAIL.
[[nodiscard]] platform::HRESULT WriteProxyValue(std::string_view name, std::string_view text);

/// Writes ProxyType, Address, Port, ReqAuth, Username and Password2 in this order, stopping at the
/// first failure, whose code it gives; then removes the older "Password", which is as good as the
/// password in the clear.
[[nodiscard]] platform::HRESULT WriteProxyValues(const ProxyValues& values);

/// The constant of the older password forms, which web publishing's remembered logins share: the
/// value "PasswordScrambleByte" under the station's common key, 0x6B when it is not set.
[[nodiscard]] std::uint8_t LegacyScrambleByte();
inline constexpr std::string_view CommonKey = R"(Software\Wuq\WZX\Common)";
inline constexpr std::string_view ScrambleByteValue = "PasswordScrambleByte";

/// Each byte combined with LegacyScrambleByte(); its own inverse.
[[nodiscard]] std::string ScrambleBytes(std::string_view text);

} // namespace prefhost::proxy
