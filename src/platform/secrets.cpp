#include "platform/secrets.h"

#include "platform/file.h"
#include "platform/files.h"
#include "platform/hex.h"
#include "platform/posix.h"
#include "platform/station.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <memory>

namespace platform {
namespace {

// The stored form is the nonce, the AES-256-GCM cipher text and the tag.
constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;
constexpr std::string_view TextPrefix = "protected:";

Bytes StationKey()
{
    const std::string path = StationFolder() + "/secret.key";
    const FileLock lock = FileLock::OnFolder(StationFolder());
    if (!FileExists(path)) {
        Bytes key(KeySize);
        FillRandom(key);
        AtomicFileWriter writer(path, FileAccess::OwnerOnly);
        writer.Write(key);
        writer.CommitNew();
    }
    Bytes key = ReadFile(path);
    if (key.size() != KeySize)
        throw FormatError("The key file " + path +
                          " is damaged. Restore it, or delete it and "
                          "enter the stored passwords again.");
    return key;
}

enum Direction { Decrypt = 0, Encrypt = 1 };

/// Encrypting fills `tag`; decrypting checks it.
std::optional<Bytes> RunCipher(Direction direction, ByteView nonce, ByteView input, ByteSpan tag)
{
    const Bytes key = StationKey();
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto passTag = [&](int request) {
        return EVP_CIPHER_CTX_ctrl(context.get(), request, TagSize, tag.data()) == 1;
    };

    Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
    int length = 0;
    const bool done =
        context &&
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(),
                          direction) == 1 &&
        (input.empty() || EVP_CipherUpdate(context.get(), output.data(), &length, input.data(),
                                           static_cast<int>(input.size())) == 1) &&
        (direction == Encrypt || passTag(EVP_CTRL_GCM_SET_TAG)) &&
        EVP_CipherFinal_ex(context.get(), &output[input.size()], &length) == 1 &&
        (direction == Decrypt || passTag(EVP_CTRL_GCM_GET_TAG));
    if (!done)
        return std::nullopt;
    output.resize(input.size());
    return output;
}

} // namespace

Bytes ProtectBytes(ByteView secret)
{
    Bytes nonce(NonceSize);
    FillRandom(nonce);
    Bytes tag(TagSize);
    const auto encrypted = RunCipher(Encrypt, nonce, secret, tag);
    if (!encrypted)
        throw Error("The password cannot be encrypted.");
    return ByteWriter().Put(nonce).Put(*encrypted).Put(tag).Release();
}

std::optional<Bytes> UnprotectBytes(ByteView stored)
{
    if (stored.size() < NonceSize + TagSize)
        return std::nullopt;
    ByteReader reader(stored);
    const ByteView nonce = reader.Take(NonceSize);
    const ByteView encrypted = reader.Take(reader.Remaining() - TagSize);
    Bytes tag = ToBytes(reader.Rest());
    return RunCipher(Decrypt, nonce, encrypted, tag);
}

std::string ProtectText(std::string_view secret)
{
    return std::string(TextPrefix) + ToHex(ProtectBytes(AsBytes(secret)));
}

std::optional<std::string> UnprotectText(std::string_view stored)
{
    if (!IsProtectedText(stored))
        return std::nullopt;
    const auto bytes = FromHex(stored.substr(TextPrefix.size()));
    const auto secret = bytes ? UnprotectBytes(*bytes) : std::nullopt;
    if (!secret)
        return std::nullopt;
    return std::string(AsText(*secret));
}

bool IsProtectedText(std::string_view stored)
{
    return stored.starts_with(TextPrefix) &&
           stored.size() >= TextPrefix.size() + 2 * (NonceSize + TagSize);
}

void FillRandom(ByteSpan buffer)
{
    while (!buffer.empty()) {
        const ssize_t count =
            posix::Retry([&] { return ::getrandom(buffer.data(), buffer.size(), 0); });
        if (count < 0)
            posix::ThrowErrno("get", "random numbers");
        buffer = buffer.subspan(static_cast<std::size_t>(count));
    }
}

} // namespace platform
