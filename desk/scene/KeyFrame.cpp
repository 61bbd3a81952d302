// The elements of a frame that serve the keyboard and the player who needs
// more contrast: the focus frame, the help line, the list of shots to choose
// by ear and the target ball's number.
#include "desk/scene/CTableScene.h"

#include <algorithm>

namespace desk::scene {

using control::DeskScene;

namespace {

QRect toRect(const PixelBox& box) {
    return QRect(box.left, box.top, box.Width(), box.Height());
}

constexpr int kRowHeight = 18; // a line of the label face with a little room
constexpr int kTextMargin = 8;
constexpr int kVisibleChoices = 10;
constexpr int kNumberPlate = 24; // design pixels round the larger number

} // namespace

void CTableScene::DrawTargetNumber(const DeskScene& scene, int target, QPointF ring) {
    const std::string number = std::to_string(target + 1);
    const QRect ringRect(int(ring.x()), int(ring.y()), m_layout.Sx(32), m_layout.Sy(32));
    if (!scene.highContrast) {
        m_draw->TextGbk(*m_label, number, ringRect, kTextColour);
        return;
    }
    // Larger, white on a black plate, whatever the ball's colour.
    const int width = m_numberFace->WidthGbk(number) + 6;
    const int height = std::max(kNumberPlate, m_layout.Sy(kNumberPlate));
    const QRect plate(ringRect.center().x() - width / 2, ringRect.center().y() - height / 2, width,
                      height);
    m_draw->Shade(plate, kHighContrastEdge);
    m_draw->TextGbk(*m_numberFace, number, plate, kHighContrastLine);
}

void CTableScene::DrawFocusFrame(const DeskScene& scene) {
    if (!scene.keyFocus)
        return;
    const QRect r = toRect(m_layout.TableArea());
    constexpr int kEdge = 2;
    m_draw->Shade(QRect(r.left(), r.top(), r.width(), kEdge), kFocusFrame);
    m_draw->Shade(QRect(r.left(), r.bottom() - kEdge + 1, r.width(), kEdge), kFocusFrame);
    m_draw->Shade(QRect(r.left(), r.top(), kEdge, r.height()), kFocusFrame);
    m_draw->Shade(QRect(r.right() - kEdge + 1, r.top(), kEdge, r.height()), kFocusFrame);
}

void CTableScene::DrawKeyHelp(const DeskScene& scene) {
    if (!scene.keyHelp.shown || scene.keyHelp.text.empty())
        return;
    // Along the bottom of the table, over the near rail, where no ball goes.
    const PixelBox area = m_layout.TableArea();
    const int width =
        std::min(m_label->WidthGbk(scene.keyHelp.text) + 2 * kTextMargin, area.Width());
    const int left = area.left + (area.Width() - width) / 2;
    const int bottom = area.bottom - m_layout.Sy(4);
    const PixelBox box{left, bottom - kRowHeight - 4, left + width, bottom};
    DrawPlate(box);
    m_draw->TextGbk(*m_label, scene.keyHelp.text, toRect(box), kTextColour);
}

void CTableScene::DrawShotChoices(const DeskScene& scene) {
    const control::SceneShotChoices& list = scene.shotChoices;
    if (!list.shown || list.rows.empty())
        return;
    const int count = static_cast<int>(list.rows.size());
    const int selected = std::clamp(list.selected, 0, count - 1);
    // A window of rows that keeps the selected one in sight.
    const int first =
        std::clamp(selected - kVisibleChoices / 2, 0, std::max(0, count - kVisibleChoices));
    const int shown = std::min(count - first, kVisibleChoices);
    int width = 0;
    for (int n = first; n < first + shown; ++n)
        width = std::max(width, m_label->WidthGbk(list.rows[static_cast<std::size_t>(n)]));
    const PixelBox area = m_layout.TableArea();
    const int left = area.left + m_layout.Sx(60);
    const int top = area.top + m_layout.Sy(50);
    const PixelBox box{left, top, left + width + 2 * kTextMargin, top + shown * kRowHeight + 4};
    DrawPlate(box);
    for (int n = 0; n < shown; ++n) {
        const QRect row(box.left + 1, box.top + 2 + n * kRowHeight, box.Width() - 2, kRowHeight);
        if (first + n == selected)
            m_draw->Shade(row, kOwnRowTint);
        m_draw->TextGbk(*m_label, list.rows[static_cast<std::size_t>(first + n)], row, kTextColour);
    }
}

} // namespace desk::scene
