/*
 * Makes random tokens and computes and checks HMAC-SHA-256 control MACs with libsodium; every
 * entry point initialises the library first and throws if that fails. ControlMac hashes the secret
 * into a 32-byte key, so a secret of any length fits. MacMatches recomputes the MAC and compares
 * it in constant time.
 */
#include "game/lobbyproto/ControlAuth.h"

#include "game/lobbyproto/Limits.h"

#include <sodium.h>
#include <stdexcept>

namespace lobbyproto {

namespace {

void EnsureSodium() {
    // Idempotent and thread-safe; fails only without a random source, where
    // no token or MAC may be made at all.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

} // namespace

QByteArray RandomToken() {
    EnsureSodium();
    QByteArray token(kTokenBytes, Qt::Uninitialized);
    randombytes_buf(token.data(), static_cast<size_t>(token.size()));
    return token;
}

QByteArray ControlMac(const QByteArray& secret, const QByteArray& nonce) {
    EnsureSodium();
    unsigned char key[crypto_auth_hmacsha256_KEYBYTES];
    // SHA-256 output is exactly crypto_auth_hmacsha256_KEYBYTES long, so the hash fills the key.
    crypto_hash_sha256(key, reinterpret_cast<const unsigned char*>(secret.constData()),
                       static_cast<unsigned long long>(secret.size()));
    QByteArray mac(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256(reinterpret_cast<unsigned char*>(mac.data()),
                           reinterpret_cast<const unsigned char*>(nonce.constData()),
                           static_cast<unsigned long long>(nonce.size()), key);
    // Wipes the derived key from the stack once the MAC is made.
    sodium_memzero(key, sizeof key);
    return mac;
}

bool MacMatches(const QByteArray& secret, const QByteArray& nonce, const QByteArray& mac) {
    // The size is checked first because crypto_verify_32 reads exactly 32 bytes of each buffer.
    if (mac.size() != crypto_auth_hmacsha256_BYTES)
        return false;
    const QByteArray expected = ControlMac(secret, nonce);
    return crypto_verify_32(reinterpret_cast<const unsigned char*>(expected.constData()),
                            reinterpret_cast<const unsigned char*>(mac.constData())) == 0;
}

} // namespace lobbyproto
