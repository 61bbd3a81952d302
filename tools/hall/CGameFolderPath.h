#pragma once
// The game folder (the folder of the resource packs) as the table program is
// handed it. The program gets the game file, a pack in that folder, in a
// field of 99 bytes and finds the hall folder as the game folder's parent.
// An installation deeper in the file system still starts: the program gets
// the game folder through a link to the hall folder in a private folder of
// the hall's, which goes with this object (the program leaves with its hall).

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace hall {

class CGameFolderPath {
public:
    // The absolute path of `folder` when its game file fits the field, else
    // the same folder reached through a new link to its parent; false with
    // `error` set when no link can be made.
    bool Make(const QString& folder, std::string& error);
    const QString& Path() const { return m_sPath; }
    // The link this object made, empty when none.
    const QString& Link() const { return m_sLink; }

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_sPath;
    QString m_sLink;
};

} // namespace hall
