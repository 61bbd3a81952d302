#pragma once
// Argon2id password hashes in libsodium's string form (algorithm, cost and
// salt inside the string). Every copy of a password this class makes is
// wiped before its memory is given back.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>

namespace lobby {

class CPasswordHasher {
public:
    CPasswordHasher(unsigned long long passes, std::size_t memoryBytes);

    // Nothing when libsodium cannot hash (out of memory).
    std::optional<QByteArray> Hash(const QString& password) const;
    bool Verifies(const QByteArray& hash, const QString& password) const;
    // Costs what verifying a real hash of this cost costs, and fails: a
    // sign-in for a user who does not exist takes as long as a wrong password.
    void VerifyNothing(const QString& password) const;
    // The hash was made with another cost (or is not one of ours).
    bool NeedsRehash(const QByteArray& hash) const;

private:
    unsigned long long m_passes;
    std::size_t m_memoryBytes;
    QByteArray m_decoy; // a hash of random bytes nobody knows
};

} // namespace lobby
