#pragma once
// The metadata of a control plugin (the JSON that Q_PLUGIN_METADATA embeds and
// the registry reads back without loading the library), written from the
// identity that the control's own header defines. A plugin's build runs a
// small host program that fills a ComponentInfo from that header and hands it
// to writeComponentMetadata(), so the ids and versions have one definition.

#include "platform/components/CComponentRegistry.h"

#include <QByteArray>

namespace platform {

// The JSON object for `info`; filePath is not part of it and empty texts are
// left out.
QByteArray componentMetadataJson(const ComponentInfo& info);

// Writes the JSON to `path`. A file that already holds it is left untouched,
// so that moc does not run again. False when the file cannot be written.
bool writeComponentMetadata(const QString& path, const ComponentInfo& info);

} // namespace platform
