/*
 * Shows the state's open invitations as rows, rebuilt in full each time InvitationsChanged fires.
 * Each row's buttons send their answer through IHallActions and disable themselves. The row itself
 * stays until the state drops that invitation. SetAcceptEnabled gates only the accept buttons, and
 * it remembers the gate for rows made later. After each rebuild, the OnRowsChanged callback lets
 * the owner redo the Tab order over the new buttons.
 */
#include "tools/hallwindow/ui/CInvitationBar.h"

#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/ui/CElidedLabel.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/HallLabels.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace hallwindow {

namespace {

constexpr int kMargin = 6;
// Fixed colours, independent of the skin. kBarText reaches the labels through the palette set
// below.
const QColor kBarFill(255, 236, 170);
const QColor kBarLine(200, 150, 60);
const QColor kBarText(60, 40, 10);

} // namespace

CInvitationBar::CInvitationBar(const CLobbyState& state, IHallActions& actions,
                               const CHallLook& look, QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_look(look),
      m_pLayout(new QVBoxLayout(this)) {
    // Half margins top and bottom: 6, 3, 6, 3.
    m_pLayout->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
    m_pLayout->setSpacing(2);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kBarText);
    setPalette(palette);
    connect(&m_state, &CLobbyState::InvitationsChanged, this, &CInvitationBar::ShowInvitations);
    ShowInvitations();
}

void CInvitationBar::ShowInvitations() {
    // Later, not now: the click on a row's button may be what took its
    // invitation away.
    for (QWidget* row : m_rowWidgets) {
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_rows.clear();
    const std::vector<Invitation>& all = m_state.Invitations();
    // For example, five invitations give rows for the first three. The other two show once earlier
    // ones leave the state.
    const std::size_t shown = std::min<std::size_t>(all.size(), kRowsShown);
    for (std::size_t k = 0; k < shown; ++k) {
        const Invitation& invitation = all[k];
        const QString text = invitationText(invitation);
        auto* row = new QWidget(this);
        CRow r;
        r.table = invitation.table;
        r.text = new CElidedLabel(row);
        r.text->SetFullText(text);
        r.accept = new CSkinButton(texts::kAccept.toString(), m_look, row);
        r.decline = new CSkinButton(texts::kDecline.toString(), m_look, row);
        r.accept->setAccessibleName(texts::kAccept.toString() + QLatin1Char(' ') + text);
        r.decline->setAccessibleName(texts::kDecline.toString() + QLatin1Char(' ') + text);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(r.text, 1);
        layout->addWidget(r.accept);
        layout->addWidget(r.decline);
        const int table = invitation.table;
        // The lambda captures the table number and the two buttons, not a row index, so it stays
        // correct however the rows are later rebuilt. Disabling both buttons first means a second
        // click cannot send a second answer.
        const auto answer = [this, table, accept = r.accept, decline = r.decline](bool yes) {
            accept->setEnabled(false);
            decline->setEnabled(false);
            if (yes)
                m_actions.AcceptInvitation(table);
            else
                m_actions.DeclineInvitation(table);
        };
        connect(r.accept, &QPushButton::clicked, this, [answer] { answer(true); });
        connect(r.decline, &QPushButton::clicked, this, [answer] { answer(false); });
        // Rows built while the gate is closed start with accept disabled.
        r.accept->setEnabled(m_bAcceptEnabled);
        m_pLayout->addWidget(row);
        m_rowWidgets.push_back(row);
        m_rows.push_back(r);
    }
    // The bar is hidden when there are no rows, so it takes no space in the page layout.
    setVisible(!m_rows.empty());
    if (m_changed)
        m_changed();
}

void CInvitationBar::SetAcceptEnabled(bool enabled) {
    m_bAcceptEnabled = enabled;
    // An enabled decline button marks an unanswered row. Answered rows keep both buttons disabled
    // whatever the gate.
    for (const CRow& row : m_rows)
        if (row.decline->isEnabled()) // not answered yet
            row.accept->setEnabled(enabled);
}

void CInvitationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(kBarLine);
    painter.setBrush(kBarFill);
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace hallwindow
