#pragma once
// The pop-up in which the player picks a magic action: a paged grid of the
// actions' previews. A picked action goes on to the message dialog, where
// the receiver and a message are chosen and the action is previewed over
// the own seat or sent. Its pictures come from the table's image folder;
// without them it draws plain.

#include "billiards/magic/CActionWordDlg.h"
#include "billiards/table/ITableExtras.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

namespace billiards::magic {

class CImage_Preview;
// The selection dialog: the grid, its page bar and a close zone top right.
class CActionSelectDlg final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{270, 234};
    static constexpr QPoint kGridAt{12, 33};
    static constexpr QPoint kPageBarAt{188, 212};
    static constexpr int kRightInset = 275; // from the table area's right edge
    static constexpr int kTop = 240;

    CActionSelectDlg(const QString& imageDir, QWidget* owner);
    ~CActionSelectDlg() override;

    void SetTable(IMagicActionTable* table);
    // Places the dialog at the table area's right and shows it on top.
    void Open(QWidget* tableArea);
    CImage_Preview* Grid() const { return m_pGrid; }
    CActionWordDlg* WordDialog() const { return m_pWord; }
    // The page bar's buttons: 0 back, 1 forward.
    void PageButton(int button);
    // An action of the grid was clicked.
    void ActionClicked(int index);
    // Hides the dialog and the message dialog: the close zone, Escape.
    void Close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_Background;
    CImage_Preview* m_pGrid;
    QPointer<CActionWordDlg> m_pWord; // a window of its own
    std::optional<QPoint> m_Drag;
    IMagicActionTable* m_pTable = nullptr;
};

} // namespace billiards::magic
