#pragma once
// The pop-up in which the player sends a picked magic action: the receiver
// and a message are chosen and the action is previewed over the own seat or
// sent. Its pictures come from the table's image folder; without them it
// draws plain. From the keyboard Escape leaves and Enter sends (in the
// message Enter starts a new line, as in any text box).

#include "billiards/table/ITableExtras.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <string>

class QComboBox;
class QPlainTextEdit;

namespace billiards::magic {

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
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The message without blanks around it, GBK.
    std::string MessageText() const;

    QImage m_Background;
    QComboBox* m_pReceivers;
    QPlainTextEdit* m_pMessage;
    const avatar::CActionItem* m_pAction = nullptr;
    IMagicActionTable* m_pTable = nullptr;
};

// "%s(%s)" of nickname and user name, "(旁观)" after it for a watcher.
QString receiverName(const TablePerson& person);

} // namespace billiards::magic
