#include "rzm/cipher/key_token.h"

#include "basekit/checksums.h"
#include "platform/error.h"
#include "rzm/cipher/rc4.h"

#include <fmt/format.h>

#include <openssl/evp.h>

#include <random>

namespace rzm {

namespace {

void Cipher(std::string_view key, platform::ByteSpan bytes)
{
    if (!key.empty())
        ApplyRc4(key, bytes);
}

} // namespace

KeyToken MakeKeyToken(std::string_view password)
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    const unsigned number = std::uniform_int_distribution<unsigned>(0, 0x7FFF)(generator);
    const std::string digits = fmt::format("{:08x}", number);
    KeyToken token{};
    std::copy(digits.begin(), digits.end(), token.begin());
    platform::ByteWriter check;
    check.U32(basekit::Crc32(platform::ByteView(token).first(8)));
    std::copy(check.View().begin(), check.View().end(), token.begin() + 8);
    Cipher(password, token);
    return token;
}

bool KeyTokenMatches(const KeyToken& stored, std::string_view password)
{
    KeyToken token = stored;
    Cipher(password, token);
    platform::ByteReader reader(token, 8);
    return reader.U32() == basekit::Crc32(platform::ByteView(token).first(8));
}

std::optional<PasswordRecord> SealPassword(std::string_view password, std::uint8_t value,
                                           std::string_view keyText)
{
    if (password.empty() || password.size() > LongestPassword || keyText.empty() ||
        keyText.size() > LongestPassword)
        return std::nullopt;
    PasswordRecord record{};
    record[0] = 1;
    std::copy(password.begin(), password.end(), record.begin() + 1);
    record[34] = value;
    platform::ByteWriter check;
    check.U32(basekit::Crc32(platform::ByteView(record).subspan(1, 33)));
    std::copy(check.View().begin(), check.View().end(), record.begin() + 35);
    ApplyRc4(keyText, platform::ByteSpan(record).subspan(1));
    return record;
}

std::optional<std::string> OpenPassword(const PasswordRecord& stored, std::string_view keyText)
{
    if (stored[0] != 1 || keyText.empty())
        return std::nullopt;
    PasswordRecord record = stored;
    ApplyRc4(keyText, platform::ByteSpan(record).subspan(1));
    platform::ByteReader reader(record, 35);
    if (reader.U32() != basekit::Crc32(platform::ByteView(record).subspan(1, 33)))
        return std::nullopt;
    const auto text = platform::ByteView(record).subspan(1, 33);
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    return std::string(text.begin(), end);
}

} // namespace rzm
