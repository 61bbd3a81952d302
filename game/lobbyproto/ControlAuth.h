#pragma once
// The control connection's proof: the lobby sends a random nonce, the table
// server answers with a MAC of it keyed with the shared secret, so the secret
// itself never travels. The same random source makes the grants.

#include <QByteArray>

namespace lobbyproto {

// kTokenBytes bytes from the system's random source.
QByteArray RandomToken();

// HMAC-SHA-256 of `nonce`, keyed with SHA-256 of `secret` (any length).
QByteArray ControlMac(const QByteArray& secret, const QByteArray& nonce);

// Compares in constant time; false for a MAC of the wrong size.
bool MacMatches(const QByteArray& secret, const QByteArray& nonce, const QByteArray& mac);

} // namespace lobbyproto
