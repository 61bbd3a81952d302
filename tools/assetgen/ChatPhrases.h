#pragma once
// The quick phrases the chat offers, written as the chat's phrase file
// (components::chat::kPhraseFileName in the resource directory).

#include <QString>

namespace assetgen {

// Writes <resourceDir>/phrases.dat; the path written, empty on failure.
QString generateChatPhrases(const QString& resourceDir);

} // namespace assetgen
