/*
 * Builds the JSON that readRegistration parses back: the same keys, ids in braced upper case and
 * the version as "major.minor". It writes that JSON only when it differs from what the file
 * already holds.
 */
#include "platform/components/ComponentMetadata.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace platform {

namespace {

// Upper case, as the ids are written everywhere else.
QString idText(const QUuid& id) {
    return id.toString(QUuid::WithBraces).toUpper();
}

void putText(QJsonObject& object, const char* key, const QString& text) {
    if (!text.isEmpty())
        object.insert(QLatin1String(key), text);
}

} // namespace

QByteArray componentMetadataJson(const ComponentInfo& info) {
    QJsonObject lib;
    lib.insert(QStringLiteral("id"), idText(info.typeLibId));
    putText(lib, "name", info.typeLibName);
    lib.insert(QStringLiteral("version"),
               QStringLiteral("%1.%2").arg(info.typeLibMajor).arg(info.typeLibMinor));

    QJsonObject root;
    root.insert(QStringLiteral("classId"), idText(info.classId));
    putText(root, "progId", info.progId);
    putText(root, "versionIndependentProgId", info.versionIndependentProgId);
    putText(root, "windowName", info.windowName);
    putText(root, "displayName", info.displayName);
    root.insert(QStringLiteral("typeLibrary"), lib);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool writeComponentMetadata(const QString& path, const ComponentInfo& info) {
    const QByteArray json = componentMetadataJson(info);
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == json)
            return true;
    }
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and commit() renames it, so a failed or short write
    // leaves the old file as it was.
    return out.open(QIODevice::WriteOnly) && out.write(json) == json.size() && out.commit();
}

} // namespace platform
