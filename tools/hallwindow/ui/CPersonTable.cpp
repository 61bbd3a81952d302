/*
 * Shows the state's persons as a five-column list: nick with head icon, level, score, wins,
 * losses. Fill rebuilds every row from the state. It keeps the scroll position, and keeps the
 * selection by person id rather than by row. The player's own row is set in bold.
 */
#include "tools/hallwindow/ui/CPersonTable.h"

#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/HallLabels.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QHeaderView>
#include <QScrollBar>

namespace hallwindow {

namespace {

constexpr int kIconSize = 16;
// Each person's id is kept on the nick column under this role, and Fill matches the selection by
// it.
constexpr int kIdRole = Qt::UserRole;

} // namespace

CPersonTable::CPersonTable(const CLobbyState& state, const CHallLook& look, QWidget* parent)
    : QTreeWidget(parent), m_state(state), m_look(look) {
    setAccessibleName(texts::kPersons.toString());
    setColumnCount(kColumns);
    setHeaderLabels({texts::kNick.toString(), texts::kLevel.toString(), texts::kScore.toString(),
                     texts::kWins.toString(), texts::kLosses.toString()});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(kIconSize, kIconSize));
    QHeaderView* head = header();
    // The nick column takes the spare width; the number columns fit their contents.
    head->setStretchLastSection(false);
    head->setSectionResizeMode(kNickColumn, QHeaderView::Stretch);
    for (int c = kLevelColumn; c < kColumns; ++c)
        head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    Fill();
}

void CPersonTable::Fill() {
    // The rows come anew; where the list was scrolled to and who was picked
    // stay.
    const int scrolled = verticalScrollBar()->value();
    // 0 when nothing is selected.
    const uint32_t picked = currentItem() ? currentItem()->data(kNickColumn, kIdRole).toUInt() : 0;
    clear();
    const uint32_t me = m_state.Me().id;
    for (const lobbyproto::Person& person : m_state.Persons()) {
        auto* item = new QTreeWidgetItem(this);
        item->setData(kNickColumn, kIdRole, person.id);
        item->setText(kNickColumn, person.nick);
        item->setText(kLevelColumn, QString::number(person.level));
        item->setText(kScoreColumn, QString::number(person.score));
        item->setText(kWinsColumn, QString::number(person.wins));
        item->setText(kLossesColumn, QString::number(person.losses));
        item->setToolTip(kNickColumn,
                         plainToolTip(person.nick + QLatin1Char(' ') + figuresText(person)));
        // Number columns are right-aligned so their digits line up.
        for (int c = kLevelColumn; c < kColumns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (const QImage head = m_look.HeadPicture(person.head); !head.isNull())
            item->setIcon(kNickColumn, QIcon(QPixmap::fromImage(head)));
        // The me != 0 check means no row is bold while the own id is still 0.
        if (person.id == me && me != 0) {
            QFont bold = font();
            bold.setBold(true);
            for (int c = 0; c < kColumns; ++c)
                item->setFont(c, bold);
        }
        if (person.id == picked)
            setCurrentItem(item);
    }
    // Applied after the refill. The scroll bar clamps the value to the new range if the list got
    // shorter.
    verticalScrollBar()->setValue(scrolled);
}

} // namespace hallwindow
