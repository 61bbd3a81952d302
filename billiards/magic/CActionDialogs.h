#pragma once
// The two small pop-ups in which the player picks and sends a magic action:
// the selection dialog, a paged grid of the actions' previews, and the
// message dialog, where the receiver and a message are chosen and the
// action is previewed over the own seat or sent. Their pictures come from
// the table's image folder; without them they draw plain.

#include "billiards/magic/ActionGrid.h"
#include "billiards/table/ITableExtras.h"

#include <QAbstractButton>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace billiards::magic {

// A button drawn with three pictures (normal, disabled, under the pointer),
// or filled with its text when it has none.
class CImageButton final : public QAbstractButton {
    Q_OBJECT
public:
    CImageButton(const QString& text, QImage normal, QImage hover, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage m_Normal;
    QImage m_Hover;
    bool m_bHover = false;
};

// The grid of previews, one page at a time.
class CImage_Preview final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kId = 33280;
    static constexpr QSize kSize{246, 174};

    CImage_Preview(const QString& imageDir, QWidget* parent);

    void SetActions(std::vector<const avatar::CActionItem*> actions);
    const std::vector<const avatar::CActionItem*>& Actions() const { return m_Actions; }
    CActionGrid Grid() const { return CActionGrid(size(), int(m_Actions.size())); }
    int CurrentPage() const { return m_nPage; }
    // Whether the page changed (and the grid was redrawn).
    bool PreviousPage();
    bool NextPage();
    // The tooltip of the cell under `point`: the name of its action (UTF-16).
    QString ToolTipAt(QPoint point) const;

signals:
    void actionClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void loadPage();

    QString m_sImageDir;
    QImage m_Background;
    std::vector<const avatar::CActionItem*> m_Actions;
    std::map<int, QImage> m_Previews; // by action index, loaded page by page
    int m_nPage = 0;
};

class CActionWordDlg;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage m_Background;
    CImage_Preview* m_pGrid;
    QPointer<CActionWordDlg> m_pWord; // a window of its own
    std::optional<QPoint> m_Drag;
    IMagicActionTable* m_pTable = nullptr;
};

// The message dialog: receiver, message, preview, send, leave.
class CActionWordDlg final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{257, 205};

    CActionWordDlg(const QString& imageDir, QWidget* owner);

    void SetTable(IMagicActionTable* table) { m_pTable = table; }
    // Fills the receivers, picks the last picked person and shows the
    // dialog right-aligned on top of `above`.
    void Open(const avatar::CActionItem& action, const QWidget* above);
    // Another action while open: the receiver stays.
    void SetAction(const avatar::CActionItem& action);
    const avatar::CActionItem* Action() const { return m_pAction; }
    QComboBox* Receivers() const { return m_pReceivers; }
    QPlainTextEdit* Message() const { return m_pMessage; }
    void Preview();
    void Send();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The message without blanks around it, GBK.
    std::string messageText() const;

    QImage m_Background;
    QComboBox* m_pReceivers;
    QPlainTextEdit* m_pMessage;
    const avatar::CActionItem* m_pAction = nullptr;
    IMagicActionTable* m_pTable = nullptr;
};

// "%s(%s)" of nickname and user name, "(旁观)" after it for a watcher.
QString receiverName(const TablePerson& person);

} // namespace billiards::magic
