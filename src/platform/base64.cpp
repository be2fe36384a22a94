#include "platform/base64.h"

#include <openssl/evp.h>

namespace platform {

std::string ToBase64(ByteView bytes)
{
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    text.resize(static_cast<std::size_t>(
        EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()))));
    return std::string(AsText(text));
}

} // namespace platform
