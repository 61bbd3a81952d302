/*
 * Paints the table window's frames, caption bar, header strips and caption text from the stored
 * skin and a layout computed elsewhere. SetSkin copies the skin and gives each of the three frame
 * painters its part, reached by EFrameSet through the frame helper. The Paint methods combine
 * these painters with free painting functions in different subsets. PaintWindow draws it all,
 * PaintChrome leaves out the caption bar and hot spot texts, and PaintCaption redraws the caption
 * region with the column frame clipped to its top.
 */
#include "billiards/tablewnd/CTableChrome.h"

#include <QPainter>

namespace billiards::tablewnd {

namespace {

// The caption repaint refreshes only the top of the column frame.
constexpr int kCaptionColumnTop = 200;

// The enum is cast to an index, so every EFrameSet value used must be below 3, the array's size.
CFramePainter& frame(std::array<CFramePainter, 3>& frames, EFrameSet set) {
    return frames[static_cast<std::size_t>(set)];
}

} // namespace

CTableChrome::CTableChrome(const CTableSkin& skin) {
    SetSkin(skin);
}

void CTableChrome::SetSkin(const CTableSkin& skin) {
    m_skin = skin;
    frame(m_frames, EFrameSet::Window).SetSkin(skin.Frame(EFrameSet::Window), skin.m_nFrameFill);
    frame(m_frames, EFrameSet::Table).SetSkin(skin.Frame(EFrameSet::Table), skin.m_nFrameFill);
    // The column frame takes the column fill, while the window and table frames share the frame
    // fill.
    frame(m_frames, EFrameSet::Column).SetSkin(skin.Frame(EFrameSet::Column), skin.m_nColumnFill);
}

void CTableChrome::PaintHeader(QPainter& painter, const QRect& strip) const {
    paintHeaderStrip(painter, strip, m_skin.m_header, m_skin.m_nGripColour);
}

void CTableChrome::PaintChrome(QPainter& painter, const QRect& client, const CTableLayout& layout,
                               const QString& caption) {
    frame(m_frames, EFrameSet::Window).Paint(painter, client);
    frame(m_frames, EFrameSet::Table).Paint(painter, layout.m_table);
    PaintPanelHeaders(painter, layout);
    paintCaptionText(painter, m_skin, client.width(), caption);
}

void CTableChrome::PaintCaption(QPainter& painter, const QRect& client, const CTableLayout& layout,
                                const QString& caption) {
    paintCaptionBar(painter, QRect(client.x(), client.y(), client.width(), m_skin.m_nCaptionHeight),
                    m_skin);
    frame(m_frames, EFrameSet::Table).Paint(painter, layout.m_table);
    painter.save();
    // The clip keeps the column frame to its top 200 pixels within the column's x span. save and
    // restore stop the clip from reaching the header and texts drawn after it.
    painter.setClipRect(
        QRect(layout.m_column.x(), layout.m_column.y(), layout.m_column.width(), kCaptionColumnTop),
        Qt::IntersectClip);
    frame(m_frames, EFrameSet::Column).Paint(painter, layout.m_column);
    painter.restore();
    PaintHeader(painter, layout.m_headers[kShowBoard]);
    paintCaptionText(painter, m_skin, client.width(), caption);
    // Only the value 1 draws the hot spot texts, and any other value skips them.
    if (m_skin.m_nDrawHotSpotTexts == 1)
        paintHotSpotTexts(painter, layout.m_settingsSpot, layout.m_exitSpot);
}

void CTableChrome::PaintWindow(QPainter& painter, const QRect& client, const CTableLayout& layout,
                               const QString& caption) {
    frame(m_frames, EFrameSet::Window).Paint(painter, client);
    paintCaptionBar(painter, QRect(client.x(), client.y(), client.width(), m_skin.m_nCaptionHeight),
                    m_skin);
    frame(m_frames, EFrameSet::Table).Paint(painter, layout.m_table);
    PaintPanelHeaders(painter, layout);
    paintCaptionText(painter, m_skin, client.width(), caption);
    if (m_skin.m_nDrawHotSpotTexts == 1)
        paintHotSpotTexts(painter, layout.m_settingsSpot, layout.m_exitSpot);
}

void CTableChrome::PaintPanelHeaders(QPainter& painter, const CTableLayout& layout) {
    frame(m_frames, EFrameSet::Column).Paint(painter, layout.m_column);
    // The strips are drawn after the column frame, so where they overlap it the strips show.
    for (const QRect& strip : layout.m_headers)
        PaintHeader(painter, strip);
}

} // namespace billiards::tablewnd
