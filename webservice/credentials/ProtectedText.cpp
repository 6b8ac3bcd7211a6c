/*
 * Seals text with AES-256-GCM under a key kept in a file, and opens it again. The sealed bytes are
 * a 12-byte nonce, the cipher text and a 16-byte tag, so 8 bytes of text make 36 before the base64
 * step. Sealing creates a missing key, while opening only reads it. Each failure on either side
 * ends in an empty string, not an exception.
 */
#include "webservice/credentials/ProtectedText.h"

#include "foundation/files/DataFolders.h"
#include "foundation/osal/PrivateFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace web
{
namespace
{
constexpr size_t keySize = 32;
constexpr size_t nonceSize = 12;
constexpr size_t tagSize = 16;
using Key = std::array<unsigned char, keySize>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Key> readKey()
{
    juce::MemoryBlock bytes;
    if (!protectionKeyFile().loadFileAsData(bytes) || bytes.getSize() != keySize)
        return std::nullopt;
    Key key;
    std::memcpy(key.data(), bytes.getData(), keySize);
    return key;
}

// A key file of the wrong size is replaced like a missing one, and text sealed under the old key
// can then no longer be opened. The new key is returned only once it is written, since text sealed
// with an unsaved key would be lost.
std::optional<Key> readOrMakeKey()
{
    if (auto key = readKey())
        return key;
    Key key;
    if (RAND_bytes(key.data(), keySize) != 1 || !osal::writePrivateFile(protectionKeyFile(), key.data(), keySize))
        return std::nullopt;
    return key;
}

CipherContext newContext()
{
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}
} // namespace

juce::File protectionKeyFile()
{
    return juce::File(getDataFolderFile("WebServiceKey"));
}

juce::String protectText(const juce::String& text)
{
    const auto key = text.isEmpty() ? std::nullopt : readOrMakeKey();
    const auto context = newContext();
    if (!key || context == nullptr)
        return {};
    // Counts bytes, not characters, and leaves out the terminating zero: "é" counts as 2.
    const size_t plainSize = text.getNumBytesAsUTF8();
    juce::MemoryBlock sealed(nonceSize + plainSize + tagSize);
    auto* nonce = static_cast<unsigned char*>(sealed.getData());
    auto* cipher = nonce + nonceSize;
    int written = 0;
    int finalWritten = 0;
    // The order matters: GCM needs a fresh nonce for each text under the same key, and the tag
    // exists only after the final step. GCM adds no padding, so the tag goes exactly plainSize
    // bytes after the start of the cipher text.
    const bool done = RAND_bytes(nonce, nonceSize) == 1
                      && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1
                      && EVP_EncryptUpdate(context.get(), cipher, &written,
                                           reinterpret_cast<const unsigned char*>(text.toRawUTF8()),
                                           static_cast<int>(plainSize)) == 1
                      && EVP_EncryptFinal_ex(context.get(), cipher + written, &finalWritten) == 1
                      && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, cipher + plainSize) == 1;
    return done ? sealed.toBase64Encoding() : juce::String();
}

juce::String unprotectText(const juce::String& stored)
{
    juce::MemoryBlock sealed;
    // The size test also keeps the unsigned subtraction for cipherSize from wrapping around: 28
    // bytes is the least, giving a cipherSize of 0.
    if (stored.isEmpty() || !sealed.fromBase64Encoding(stored) || sealed.getSize() < nonceSize + tagSize)
        return {};
    const auto key = readKey();
    const auto context = newContext();
    if (!key || context == nullptr)
        return {};
    const auto* nonce = static_cast<const unsigned char*>(sealed.getData());
    const auto* cipher = nonce + nonceSize;
    const size_t cipherSize = sealed.getSize() - nonceSize - tagSize;
    juce::HeapBlock<char> plain(cipherSize + 1, true);
    auto* output = reinterpret_cast<unsigned char*>(plain.get());
    int written = 0;
    int finalWritten = 0;
    // The tag has to be set before the final step, which succeeds only when it matches. Until then
    // the decrypted bytes in the buffer are unproven, so they are returned only when the whole
    // chain succeeded.
    const bool done = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1
                      && EVP_DecryptUpdate(context.get(), output, &written, cipher, static_cast<int>(cipherSize)) == 1
                      && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize,
                                             const_cast<unsigned char*>(cipher + cipherSize)) == 1
                      && EVP_DecryptFinal_ex(context.get(), output + written, &finalWritten) == 1;
    return done ? juce::String::fromUTF8(plain.get(), static_cast<int>(cipherSize)) : juce::String();
}
} // namespace web
