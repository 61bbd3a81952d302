#pragma once
// The hall's sample content for avatars and magic actions: the two
// catalogues (config/avatarconfig.ini, config/actionconfig.ini, GBK), the
// avatar pictures (kvshow/), the action movies and previews
// (KvMagicAction/), and the avatar board's background in the resource
// directory's image folder. Every avatar the reference server names
// (m<n>.gif for men, f<n>.gif for women, n = 0 … 29) exists, animated.

#include <QString>
#include <QStringList>

namespace assetgen {

// How many actions the sample catalogue holds in each of its two sections.
inline constexpr int kFriendlyActions = 20;
inline constexpr int kTeasingActions = 12;
// Head pictures the reference server hands out (id mod 30).
inline constexpr int kHeadPictures = 30;

// Writes into `hallDir` and `resourceDir`/image; returns the files written.
// On failure `error` names the file that could not be written.
QStringList generateHallContent(const QString& hallDir, const QString& resourceDir, QString* error);

} // namespace assetgen
