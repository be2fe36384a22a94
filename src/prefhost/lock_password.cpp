#include "prefhost/lock_password.h"

#include "platform/base64.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/secrets.h"
#include "platform/text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace prefhost {
namespace {

// The stored text is the mark, the salt and the start of a PBKDF2 digest, both in Base64.
constexpr std::string_view Mark = "$1$";
constexpr std::size_t StoredLength = 32;
constexpr std::size_t SaltBytes = 6;
constexpr std::size_t SaltLength = 8;
constexpr std::size_t DigestBytes = 18;
constexpr int Iterations = 100'000;
constexpr std::size_t SignificantCharacters = 32;

std::string Significant(std::string_view password)
{
    return platform::ToUpper(platform::Characters(password, 0, SignificantCharacters));
}

std::string Protect(std::string_view password, std::string_view salt)
{
    const std::string secret = Significant(password);
    std::array<std::uint8_t, DigestBytes> digest{};
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          platform::AsBytes(salt).data(), static_cast<int>(salt.size()), Iterations,
                          EVP_sha256(), digest.size(), digest.data()) != 1)
        throw platform::Error("The lock password cannot be protected.");
    return std::string(Mark)
        .append(salt)
        .append(platform::ToBase64(digest))
        .substr(0, StoredLength);
}

} // namespace

std::string ProtectLockPassword(std::string_view password)
{
    std::array<std::uint8_t, SaltBytes> salt{};
    platform::FillRandom(salt);
    return Protect(password, platform::ToBase64(salt));
}

bool IsProtectedLockPassword(std::string_view stored)
{
    return stored.size() == StoredLength && stored.starts_with(Mark);
}

bool LockPasswordMatches(std::string_view stored, std::string_view typed)
{
    if (!IsProtectedLockPassword(stored))
        return Significant(stored) == Significant(typed);
    const std::string candidate = Protect(typed, stored.substr(Mark.size(), SaltLength));
    return CRYPTO_memcmp(candidate.data(), stored.data(), StoredLength) == 0;
}

} // namespace prefhost
