#pragma once
// The table window's resource packs, ready for rcc: one folder per pack
// (strings.json, bitmap/, icon/, wave/) beside a .qrc that lists it, and the
// skin's image folder.

#include <QString>
#include <QStringList>

namespace assetgen {

// The packs written, by their file name relative to the resource directory
// ("billiardres01.rcc", "picture11.rcc", "room/heada.rcc", "room/headb.rcc"); the sources of
// pack "x.rcc" are "<packDir>/x.qrc" and its folder.
QStringList skinPackNames();
// The .qrc of a pack in `packDir`, from its name as skinPackNames gives it.
QString skinPackQrc(const QString& packDir, const QString& packName);

// Writes every pack's sources into `packDir` and the skin's images into
// `resourceDir`/skin. Returns the files written; on failure `error` names
// the file that could not be written.
QStringList generateSkinPacks(const QString& packDir, const QString& resourceDir, QString* error);

} // namespace assetgen
