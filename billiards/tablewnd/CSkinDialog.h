#pragma once
// The base of the table's small dialogs: a frameless pop-up that paints its
// background picture stretched over the whole client area, carries picture
// buttons, and moves with a left press anywhere on it, as if the press were
// on a caption. Dialogs with a close mark in their background close (as
// cancel) on a press in the top-right square instead.
//
// Pictures come from the image folder of the dialog's look; a missing one
// leaves its background or button blank and the dialog still works.

#include "billiards/tablewnd/DialogLook.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <optional>

namespace billiards::tablewnd {

// The font of the dialogs' templates: Arial, 9 points (Chinese glyphs come
// from the system's fallback font).
QFont dialogFont();

// A push button drawn only as a picture: the normal one, another while the
// pointer is over it. A disabled button shows the second picture faded. The
// text is kept for keyboard and accessibility but never drawn.
class CPictureButton final : public QPushButton {
public:
    CPictureButton(const QString& text, QWidget* parent);

    void SetPictures(QImage normal, QImage hover);
    const QImage& Normal() const { return m_Normal; }
    const QImage& Hover() const { return m_Hover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Normal;
    QImage m_Hover;
};

class CSkinDialog : public QDialog {
public:
    static constexpr const char* kBackground = "dlg_bk.png";
    static constexpr const char* kOkPicture = "ok.png";
    static constexpr const char* kOffPicture = "off.png";

    CSkinDialog(QWidget* parent, Qt::WindowFlags extraFlags = {});

    // Pictures are looked up again from the new look.
    void SetLook(const CDialogLook& look);
    const CDialogLook& Look() const { return m_Look; }
    // The background picture, loaded on first use; null when missing.
    const QImage& Background();

    // The square 40 to 10 pixels left of the right edge and 10 to 40 pixels
    // below the top of a dialog `width` wide.
    static QRect CloseSquare(int width);

protected:
    // A press in the close square ends the dialog as cancel.
    void EnableCloseSquare() { m_bCloseSquare = true; }
    // Gives `button` the two pictures of the look (the same one twice for a
    // button with one picture).
    void Dress(CPictureButton& button, const QString& normal, const QString& hover) const;
    // What the dialog draws over its background.
    virtual void PaintContent(QPainter&) {}

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintCloseMark(QPainter& painter) const;

    CDialogLook m_Look;
    std::optional<QImage> m_Background;
    bool m_bCloseSquare = false;
    // Where the press was relative to the dialog's corner, while the dialog
    // follows the pointer itself (no window manager to move it).
    std::optional<QPoint> m_DragOffset;
};

} // namespace billiards::tablewnd
