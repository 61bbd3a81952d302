#pragma once
// One line of plain text that gives way: narrower than its text, it shows
// the start and "…", and the whole text stays its tool tip and its name for
// a screen reader. So a long nickname never widens the window.

#include <QLabel>

namespace hallwindow {

class CElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit CElidedLabel(QWidget* parent);

    void SetFullText(const QString& text);
    const QString& FullText() const { return m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString m_full;
};

} // namespace hallwindow
