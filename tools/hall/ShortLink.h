#pragma once
// A path for one of the program's 99-byte path fields when the real one is
// too long: a link in a new private folder of the hall's, made where
// temporary files go, or in /tmp when that lies too deep itself. The folder
// and the link go with the returned object; what the link names stays.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace hall {

// Whether `path`, in the file system's encoding, fits a GAMESTR.
bool fitsGameStr(const QString& path);

// Links `target` under the first of `names` whose link path followed by
// `tail` fits a GAMESTR; `link` is set to the link's path. Null when no such
// link can be made.
std::unique_ptr<QTemporaryDir> makeShortLink(const QString& target, const QStringList& names,
                                             const QString& tail, QString& link);

} // namespace hall
