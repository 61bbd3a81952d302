#pragma once
// The three buttons at the right of the table window's caption: minimise,
// maximise or restore, close. They draw one strip image cut into three
// cells, and for the button under the pointer that button's cell of the
// grey strip; without the images the bar shows only its background.
// Tab reaches the bar: ← / → move between its buttons and Space or Enter
// presses one; a screen reader sees each button by its name.

#include "platform/access/CButtonStrip.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace billiards::tablewnd {

class CCaptionButtons final : public platform::access::CButtonStrip {
public:
    enum class EButton { Minimise = 0, MaximiseOrRestore = 1, Close = 2 };
    static constexpr int kButtons = 3;

    explicit CCaptionButtons(QWidget* parent);

    // "icon_1.png" and "icon_1_gray.png" of the image folder.
    void LoadImages(const QString& folder);
    // The bar's background, a Windows colour value (0x00BBGGRR).
    void SetBackground(int colour);
    void OnClicked(std::function<void(EButton)> callback) { m_Clicked = std::move(callback); }

    // The strip's size (empty without images).
    QSize ImageSize() const { return m_Normal.size(); }
    // The button at `point` of the bar, -1 when none.
    int ButtonAt(QPoint point) const;
    int Hovered() const { return m_nHovered; }
    // What a button does, as a click on it.
    void Press(EButton button);

    // ---- ICells -------------------------------------------------------------
    int CellCount() const override { return kButtons; }
    QString CellName(int cell) const override;
    QRect CellRect(int cell) const override;
    void PressCell(int cell) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetHovered(int button);

    QImage m_Normal;
    QImage m_Hot;
    QColor m_Background;
    int m_nHovered = -1;
    int m_nPressed = -1;
    std::function<void(EButton)> m_Clicked;
};

} // namespace billiards::tablewnd
