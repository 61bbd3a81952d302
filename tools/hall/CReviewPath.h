#pragma once
// The review file's path as the table program is handed it. Its field holds
// 99 bytes; a record deeper in the file system still opens: the program gets
// a link to it in a private folder of the hall's, which goes with this
// object (the program leaves with its hall).

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace hall {

class CReviewPath {
public:
    // The absolute path of `file` when it fits the field, else the path of a
    // new link to it; false with `error` set when no link can be made.
    bool Make(const QString& file, std::string& error);
    const QString& Path() const { return m_sPath; }
    // Whether Path() is a link of this object's.
    bool Linked() const { return m_pDir != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_sPath;
};

} // namespace hall
