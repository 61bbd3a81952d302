#pragma once
// The table window's skin: the numbered values and the pictures it draws its
// frames, bars and caption from, read from the window's resource pack. A
// value the pack does not hold reads 0, a picture it does not hold stays
// null; the painters leave such pieces out.

#include <QIcon>
#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {
class CResourcePack;
}

namespace billiards::tablewnd {

// The eight pieces of a frame: the corners top-left, top-right, bottom-left,
// bottom-right, then the edges left, top, right, bottom.
using CFramePieces = std::array<QImage, 8>;
// A bar's left, middle and right piece.
using CBarPieces = std::array<QImage, 3>;

enum class EFrameSet { Window = 0, Table = 1, Column = 2 };

struct CTableSkin {
    // Colours are Windows colour values (0x00BBGGRR).
    int m_nFrameFill = 0;         // inside the window and table frames
    int m_nColumnFill = 0;        // inside the right column's frame; the chat after a reload
    int m_nListColour = 0;        // the person list after a reload
    int m_nUnused104 = 0;         // read and kept, drives nothing
    int m_nUnused105 = 0;         // read and kept, drives nothing
    int m_nChatColour = 0;        // the chat at table start
    int m_nCaptionTextColour = 0; // the caption text

    std::int16_t m_nPlayLeft = 0; // the play table's inset in the table area
    std::int16_t m_nPlayTop = 0;
    std::int16_t m_nPlayRight = 0;
    std::int16_t m_nPlayBottom = 0;
    std::int16_t m_nUnused109 = 0;
    std::int16_t m_nTableTop = 0; // the table area below the window's top
    std::int16_t m_nUnused111 = 0;
    std::int16_t m_nColumnTop = 0;       // the right column below the window's top
    std::int16_t m_nTableLeft = 0;       // the table area's left
    std::int16_t m_nRightMargin = 0;     // right of the right column
    std::int16_t m_nCaptionHeight = 0;   // the caption bar
    std::int16_t m_nBottomMargin = 0;    // below the table area
    std::int16_t m_nColumnInsetLeft = 0; // header strips and components; the splitter strip's width
    std::int16_t m_nColumnInsetRight = 0; // header strips and components
    std::int16_t m_nAdvertGap = 0;        // above the advertising strip
    std::int16_t m_nPanelSlack = 0;       // further height taken from the panels' share
    int m_nGripColour = 0;                // the grip line of the header strips
    std::int16_t m_nAdvertHeight = 0;     // the advertising strip
    std::int16_t m_nCaptionMode = 0;      // 0: left, tiled middle, right; else stretched
    std::int16_t m_nCaptionButtonTop = 0;
    std::int16_t m_nUnused129 = 0;
    std::int16_t m_nUnused135 = 0;
    std::int16_t m_nUnused136 = 0;
    std::int16_t m_nCaptionCentred = 0; // non-zero: the caption text centred across the window
    std::int16_t m_nCaptionTextLeft = 0;
    std::int16_t m_nCaptionTextRight = 0;
    std::int16_t m_nCaptionTextTop = 0;
    std::int16_t m_nCaptionTextBottom = 0;
    int m_nDrawHotSpotTexts = 0; // 1: draw the settings and exit texts
    int m_nUnused139 = 0;
    int m_nHotSpotTop = 0;       // the hot spots below the table area's top
    int m_nCaptionButtonBar = 0; // the caption-button bar's background
    int m_nDialogBack = 0;       // these five go to the play table
    int m_nDialogFrame = 0;
    int m_nDialogText = 0;
    int m_nCheckBack = 0;
    int m_nCheckText = 0;
    std::int16_t m_nSetupBarTop = 0;

    QString m_sImageFolder; // where the caption buttons' and dialogs' PNG images are

    std::array<CFramePieces, 3> m_frames; // by EFrameSet
    CBarPieces m_header;                  // the panels' header strips
    CBarPieces m_caption;                 // the caption bar
    QImage m_separator;                   // the splitter drag bar's pattern
    QImage m_dialogButtonBack;            // the play table's dialog buttons
    QIcon m_closeIcon, m_maxIcon, m_minIcon, m_normalIcon;

    // A header strip is as high as its left piece; 24 without one.
    int HeaderHeight() const;
    const CFramePieces& Frame(EFrameSet set) const {
        return m_frames[static_cast<std::size_t>(set)];
    }
};

// The values and pictures of `pack`, the image folder under `programDir`.
// The advertising strip is 80 high on a screen at most 600 pixels high.
CTableSkin loadTableSkin(const platform::CResourcePack& pack, const QString& programDir,
                         int screenHeight);

// The folder of the skin's PNG pictures (caption buttons, dialogs): the
// pack's folder name taken from `programDir`.
QString tableImageFolder(const platform::CResourcePack& pack, const QString& programDir);

// The value ids in the order they are read.
const std::array<int, 45>& tableSkinValueOrder();

} // namespace billiards::tablewnd
