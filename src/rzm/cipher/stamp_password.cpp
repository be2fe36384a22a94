#include "rzm/cipher/stamp_password.h"

#include "platform/error.h"
#include "platform/hex.h"

#include <openssl/evp.h>

#include <array>

namespace rzm {

std::string StampPasswordDigest(const std::string& password)
{
    if (password.empty())
        return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(password.data(), password.size(), digest.data(), &length, EVP_sha256(),
                   nullptr) != 1)
        throw platform::Error("The SHA-256 digest is not available.");
    return "sha256:" + platform::ToHex(platform::ByteView(digest.data(), length));
}

bool StampPasswordMatches(const std::string& stored, const std::string& given)
{
    return stored == given || (!given.empty() && stored == StampPasswordDigest(given));
}

} // namespace rzm
