#pragma once
// What the table's dialogs take from the skin: the folder of their pictures
// and the colour values the skin hands to the table for its dialogs.

#include <QImage>
#include <QString>

namespace billiards {
class CPlaytableApp;
}

namespace billiards::tablewnd {

struct CTableSkin;

struct CDialogLook {
    // Colours are Windows colour values (0x00BBGGRR).
    static constexpr int kWhite = 0xFFFFFF;
    static constexpr int kPaleBlue = 16564098; // red 130, green 191, blue 252

    QString m_sImageFolder;    // empty: no pictures, every one is left blank
    int m_nBack = kWhite;      // the timed questions' three colours; only
    int m_nFrame = kPaleBlue;  // the text colour is drawn with
    int m_nText = 0;           //
    int m_nCheckBack = kWhite; // the settings dialog's sound check box
    int m_nCheckText = 0;      //

    // `name` from the image folder; null when it is missing or unreadable.
    QImage Picture(const QString& name) const;
};

CDialogLook dialogLookOf(const CTableSkin& skin);
// The look of the application's current skin.
CDialogLook tableDialogLook(const CPlaytableApp& app);

} // namespace billiards::tablewnd
