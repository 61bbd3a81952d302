#pragma once
// A panel of the hall window: a frame of the table window's skin with a
// header strip carrying the panel's title, and a body below it. A light
// panel is framed and filled as the table window's right column; a felt
// panel as its table area, with the felt tiled inside.

#include "billiards/tablewnd/SkinPainters.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace hallwindow {

class CHallLook;

class CSkinPanel final : public QWidget {
    Q_OBJECT

public:
    enum class EKind { Light, Felt };

    CSkinPanel(const QString& title, const CHallLook& look, EKind kind, QWidget* parent);

    void SetTitle(const QString& title);
    const QString& Title() const { return m_title; }
    // The layout the panel's content goes in, below the header.
    QVBoxLayout* Body() const { return m_pBody; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect HeaderRect() const;

    const CHallLook& m_look;
    EKind m_kind;
    QString m_title;
    billiards::tablewnd::CFramePainter m_frame;
    QVBoxLayout* m_pBody;
};

} // namespace hallwindow
