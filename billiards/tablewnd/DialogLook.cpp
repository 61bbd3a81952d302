/*
 * Copies the skin's dialog fields into a CDialogLook and loads dialog pictures by name from the
 * skin's image folder.
 */
#include "billiards/tablewnd/DialogLook.h"

#include "billiards/app/CPlaytableApp.h"
#include "billiards/tablewnd/CTableSkin.h"

#include <QDir>

namespace billiards::tablewnd {

QImage CDialogLook::Picture(const QString& name) const {
    // With no folder, every picture is a null image and no file is opened.
    if (m_sImageFolder.isEmpty())
        return {};
    return QImage(QDir(m_sImageFolder).filePath(name));
}

CDialogLook dialogLookOf(const CTableSkin& skin) {
    CDialogLook look;
    look.m_sImageFolder = skin.m_sImageFolder;
    look.m_nBack = skin.m_nDialogBack;
    look.m_nFrame = skin.m_nDialogFrame;
    look.m_nText = skin.m_nDialogText;
    look.m_nCheckBack = skin.m_nCheckBack;
    look.m_nCheckText = skin.m_nCheckText;
    return look;
}

// Loads the whole current skin just to take its dialog part.
CDialogLook tableDialogLook(const CPlaytableApp& app) {
    // The screen height only sizes the advertising strip, which the dialogs
    // do not use.
    return dialogLookOf(loadTableSkin(app.m_ResourcePack, app.ProgramDirectory(), 0));
}

} // namespace billiards::tablewnd
