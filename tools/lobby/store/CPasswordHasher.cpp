/*
 * Wraps libsodium's Argon2id string hashes at the configured cost. Each password is copied into a
 * UTF-8 buffer that is zeroed when it goes, then hashed or checked. A decoy hash of random bytes,
 * made once at construction, lets an unknown account cost one real verification.
 */
#include "tools/lobby/store/CPasswordHasher.h"

#include <sodium.h>

namespace lobby {

namespace {

// The password's UTF-8 bytes, wiped when it goes.
class CSecretBytes {
public:
    explicit CSecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~CSecretBytes() { sodium_memzero(m_bytes.data(), static_cast<std::size_t>(m_bytes.size())); }
    CSecretBytes(const CSecretBytes&) = delete;
    CSecretBytes& operator=(const CSecretBytes&) = delete;

    const char* Data() const { return m_bytes.constData(); }
    unsigned long long Size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

std::optional<QByteArray> HashBytes(const char* data, unsigned long long size,
                                    unsigned long long passes, std::size_t memoryBytes) {
    // Sized for the longest string form with its terminating zero; QByteArray(out) copies up to
    // that zero.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, data, size, passes, memoryBytes, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        return std::nullopt;
    return QByteArray(out);
}

} // namespace

CPasswordHasher::CPasswordHasher(unsigned long long passes, std::size_t memoryBytes)
    : m_passes(passes), m_memoryBytes(memoryBytes) {
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    // If the decoy cannot be hashed it stays empty, and Verifies then returns at once without
    // doing the work.
    m_decoy = HashBytes(reinterpret_cast<const char*>(secret), sizeof secret, passes, memoryBytes)
                  .value_or(QByteArray());
    sodium_memzero(secret, sizeof secret);
}

std::optional<QByteArray> CPasswordHasher::Hash(const QString& password) const {
    const CSecretBytes bytes(password);
    return HashBytes(bytes.Data(), bytes.Size(), m_passes, m_memoryBytes);
}

bool CPasswordHasher::Verifies(const QByteArray& hash, const QString& password) const {
    // Anything empty, or not shorter than the string form's buffer, is not a hash of ours and is
    // refused without libsodium's work.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const CSecretBytes bytes(password);
    return crypto_pwhash_str_verify(hash.constData(), bytes.Data(), bytes.Size()) == 0;
}

void CPasswordHasher::VerifyNothing(const QString& password) const {
    (void)Verifies(m_decoy, password);
}

bool CPasswordHasher::NeedsRehash(const QByteArray& hash) const {
    // libsodium reads algorithm and cost from the string itself; any nonzero answer (another cost,
    // or not a valid string) means hash again.
    return crypto_pwhash_str_needs_rehash(hash.constData(), m_passes, m_memoryBytes) != 0;
}

} // namespace lobby
