#pragma once
// The hall window's look: the table window's skin (its frames, caption and
// header bars, colours, felt and the pictures of its image folder) and the
// 32 × 32 head pictures, read from the packs in the resource folder. A pack
// or picture that is missing leaves its piece to plain Qt drawing: without
// the skin pack every colour is the application palette's.

#include "billiards/tablewnd/CTableSkin.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

class QWidget;

namespace hallwindow {

class CHallLook {
public:
    static constexpr int kHeadSize = 32;
    // Pictures of the skin's image folder the hall window uses.
    static constexpr const char* kDialogBackground = "dlg_bk.png";
    static constexpr const char* kSendPicture = "send_b.png";
    static constexpr const char* kSendLitPicture = "send_light.png";

    // No skin: plain Qt drawing throughout.
    CHallLook() = default;
    // The skin pack, the picture pack and the head picture packs under
    // `resourceDir`; the skin's image folder is resolved from there too (it
    // names a folder beside the programs' one, and so beside this one).
    static CHallLook Load(const QString& resourceDir);

    bool IsSkinned() const { return m_bSkinned; }
    const billiards::tablewnd::CTableSkin& Skin() const { return m_skin; }

    QColor WindowFill() const;                    // behind the pages and in the frames
    QColor PanelFill() const;                     // inside the panels
    QColor ListFill() const;                      // the lists and the chat
    QColor LightText() const;                     // on the caption, the header strips and the felt
    QColor Ink() const;                           // on the panels
    int CaptionHeight() const;                    // the caption bar
    int HeaderHeight() const;                     // a panel's header strip
    const QImage& Felt() const { return m_felt; } // tiles behind the tables; may be null

    // `name` from the skin's image folder; null when missing.
    QImage Picture(const QString& name) const;
    // The picture of head `head`; null when the packs have none for it.
    QImage HeadPicture(int head) const;
    int HeadCount() const { return int(m_heads.size()); }

    // A page on the window's dark fill, and a panel's light inside.
    void DressDark(QWidget& widget) const;
    void DressLight(QWidget& widget) const;

private:
    bool m_bSkinned = false;
    billiards::tablewnd::CTableSkin m_skin;
    QImage m_felt;
    std::vector<QImage> m_heads;
};

} // namespace hallwindow
