#include "rzm/cipher/rc4.h"

#include "platform/error.h"

#include <openssl/evp.h>

#include <utility>

namespace rzm {

std::array<std::uint8_t, 16> Md5Of(std::string_view text)
{
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        throw platform::Error("The MD5 digest is not available.");
    return digest;
}

Rc4::Rc4(std::string_view keyText) : key_(Md5Of(keyText))
{
    Reset();
}

void Rc4::Reset()
{
    for (std::size_t n = 0; n < state_.size(); ++n)
        state_[n] = static_cast<std::uint8_t>(n);
    std::uint8_t j = 0;
    for (std::size_t n = 0; n < state_.size(); ++n) {
        j = static_cast<std::uint8_t>(j + state_[n] + key_[n % key_.size()]);
        std::swap(state_[n], state_[j]);
    }
    i_ = 0;
    j_ = 0;
}

void Rc4::Apply(platform::ByteSpan data)
{
    for (std::uint8_t& byte : data) {
        i_ = static_cast<std::uint8_t>(i_ + 1);
        j_ = static_cast<std::uint8_t>(j_ + state_[i_]);
        std::swap(state_[i_], state_[j_]);
        byte ^= state_[static_cast<std::uint8_t>(state_[i_] + state_[j_])];
    }
}

void ApplyRc4(std::string_view keyText, platform::ByteSpan data)
{
    Rc4 cipher(keyText);
    cipher.Apply(data);
}

} // namespace rzm
