#include "rzm/cipher/stamp_password.h"

#include "platform/error.h"
#include "platform/hex.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace rzm {

namespace {

constexpr std::string_view DigestPrefix = "sha256:";
constexpr std::size_t DigestDigits = 64;

bool IsDigest(const std::string& text)
{
    return text.size() == DigestPrefix.size() + DigestDigits && text.starts_with(DigestPrefix) &&
           std::all_of(text.begin() + DigestPrefix.size(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string StampPasswordDigest(const std::string& password)
{
    if (password.empty())
        return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(password.data(), password.size(), digest.data(), &length, EVP_sha256(),
                   nullptr) != 1)
        throw platform::Error("The SHA-256 digest is not available.");
    return std::string(DigestPrefix) + platform::ToHex(platform::ByteView(digest.data(), length));
}

std::string StoredStampPassword(const std::string& given)
{
    return given.empty() || IsDigest(given) ? given : StampPasswordDigest(given);
}

bool StampPasswordMatches(const std::string& stored, const std::string& given)
{
    return stored == given || (!given.empty() && stored == StampPasswordDigest(given));
}

bool StampPasswordAdmits(const std::string& stored, const std::string& given)
{
    return stored.empty() || StampPasswordMatches(stored, given);
}

} // namespace rzm
