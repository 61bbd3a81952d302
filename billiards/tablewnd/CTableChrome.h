#pragma once
// The table window's chrome composed from its skin and layout: the frames,
// the header strips, the caption bar and texts. Keeps one frame painter per
// frame set, so a repaint at an unchanged size copies each frame once.

#include "billiards/tablewnd/CTableSkin.h"
#include "billiards/tablewnd/SkinPainters.h"
#include "billiards/tablewnd/TableLayout.h"

#include <QRect>
#include <QString>
#include <array>

class QPainter;

namespace billiards::tablewnd {

class CTableChrome {
public:
    explicit CTableChrome(const CTableSkin& skin = CTableSkin{});
    // A new skin drops every kept frame.
    void SetSkin(const CTableSkin& skin);
    const CTableSkin& Skin() const { return m_skin; }

    // The window frame over the client area, the table and column frames,
    // the three header strips and the caption text.
    void PaintChrome(QPainter& painter, const QRect& client, const CTableLayout& layout,
                     const QString& caption);
    // The caption bar across the client, the table frame, the top of the
    // column frame, the show board's header, the caption text and, when the
    // skin asks for them, the hot spots' texts.
    void PaintCaption(QPainter& painter, const QRect& client, const CTableLayout& layout,
                      const QString& caption);
    // The whole window in one picture: the window frame, the caption bar
    // over its top, the table and column frames, the header strips, the
    // caption text and, when the skin asks for them, the hot spots' texts.
    void PaintWindow(QPainter& painter, const QRect& client, const CTableLayout& layout,
                     const QString& caption);
    // The column frame and the three header strips, after a splitter moved.
    void PaintPanelHeaders(QPainter& painter, const CTableLayout& layout);

private:
    void PaintHeader(QPainter& painter, const QRect& strip) const;

    CTableSkin m_skin;
    std::array<CFramePainter, 3> m_frames; // by EFrameSet
};

} // namespace billiards::tablewnd
