/*
 * Builds and runs the signed-in page. The constructor creates every widget, places them in skinned
 * panels and nested layouts, and connects each state signal to a Show or Follow method that
 * redraws its part from the state. It then calls those methods once, so the page matches the state
 * at construction. Player input goes out only through IHallActions: room choice, table spots, the
 * bot game and sign-out. Results come back as state signals. Rows and tiles can be remade at any
 * time, so ApplyTabOrder runs again after every room change and every invitation rebuild.
 */
#include "tools/hallwindow/ui/CLobbyPage.h"

#include "game/lobbyproto/Limits.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/ui/CChatBox.h"
#include "tools/hallwindow/ui/CElidedLabel.h"
#include "tools/hallwindow/ui/CHallDialog.h"
#include "tools/hallwindow/ui/CHallLook.h"
#include "tools/hallwindow/ui/CInvitationBar.h"
#include "tools/hallwindow/ui/CPersonTable.h"
#include "tools/hallwindow/ui/CSkinButton.h"
#include "tools/hallwindow/ui/CSkinPanel.h"
#include "tools/hallwindow/ui/CTableGrid.h"
#include "tools/hallwindow/ui/CTableSpot.h"
#include "tools/hallwindow/ui/CTableTile.h"
#include "tools/hallwindow/ui/HallLabels.h"
#include "tools/hallwindow/ui/HallTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace hallwindow {

namespace {

namespace lp = lobbyproto;

// Each room list item carries its room number under this role. Enter and click both read it back
// from there.
constexpr int kRoomRole = Qt::UserRole;
// Picked by item data with findData, not by position in the list.
constexpr int kBotLevelShown = 3; // the level the choice starts at
// The side columns take a share of the page within these bounds; the
// tables take the rest.
constexpr int kRoomsShare = 15, kRoomsMin = 128, kRoomsMax = 200; // per cent, pixels
// Page width 1000 gives room column 150 and right column 320. Width 600 gives 90 and 192, which
// clamp up to 128 and 250.
constexpr int kRightShare = 32, kRightMin = 250, kRightMax = 340; // per cent, pixels

// Plain text, so names from the lobby are never read as rich text.
QLabel* plainLabel(QWidget* parent, QStringView name) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(name.toString());
    return label;
}

} // namespace

// Each panel is created before the widget placed in it, because that widget names the panel as its
// parent.
CLobbyPage::CLobbyPage(CLobbyState& state, IHallActions& actions, const CHallLook& look,
                       QWidget* parent)
    : QWidget(parent), m_state(state), m_actions(actions), m_look(look),
      m_pHead(plainLabel(this, texts::kHead)), m_pNick(new CElidedLabel(this)),
      m_pFigures(new CElidedLabel(this)), m_pBotLevel(new QComboBox(this)),
      m_pBot(new CSkinButton(texts::kPlayBot.toString(), look, this)),
      m_pSignOut(new CSkinButton(texts::kSignOut.toString(), look, this)),
      m_pInvitations(new CInvitationBar(state, actions, look, this)),
      m_pRoomPanel(new CSkinPanel(texts::kRooms.toString(), look, CSkinPanel::EKind::Light, this)),
      m_pRooms(new QListWidget(m_pRoomPanel)),
      m_pTablePanel(new CSkinPanel(texts::kTables.toString(), look, CSkinPanel::EKind::Felt, this)),
      m_pScroll(new QScrollArea(m_pTablePanel)), m_pGrid(new CTableGrid(state, look, m_pScroll)),
      m_pPersonPanel(
          new CSkinPanel(texts::kPersons.toString(), look, CSkinPanel::EKind::Light, this)),
      m_pPersons(new CPersonTable(state, look, m_pPersonPanel)),
      m_pChatPanel(new CSkinPanel(texts::kChat.toString(), look, CSkinPanel::EKind::Light, this)),
      m_pChat(new CChatBox(state, actions, look, m_pChatPanel)), m_pRightColumn(new QWidget(this)),
      m_pAtTable(plainLabel(this, texts::kStatus)), m_pStatus(plainLabel(this, texts::kStatus)) {
    setAccessibleName(texts::kHallTitle.toString());
    look.DressDark(*this);

    QFont bold = m_pNick->font();
    bold.setBold(true);
    m_pNick->setFont(bold);
    m_pHead->setFixedSize(CHallLook::kHeadSize, CHallLook::kHeadSize);
    m_pBotLevel->setAccessibleName(texts::kBotLevel.toString());
    m_pBotLevel->setToolTip(texts::kBotLevel.toString());
    // Each item holds its level as data. The bot button sends currentData, not the shown text.
    for (int level = lp::kBotLevelMin; level <= lp::kBotLevelMax; ++level)
        m_pBotLevel->addItem(texts::kLevelN.toString().arg(level), level);
    m_pBotLevel->setCurrentIndex(m_pBotLevel->findData(kBotLevelShown));

    m_pRooms->setAccessibleName(texts::kRooms.toString());
    m_pRooms->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see the list's key presses, so Enter can enter a room.
    m_pRooms->installEventFilter(this);
    m_pRooms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pRooms->setTextElideMode(Qt::ElideRight);
    m_pRoomPanel->Body()->addWidget(m_pRooms);

    m_pGrid->setAccessibleName(texts::kTables.toString());
    m_pScroll->setAccessibleName(texts::kTables.toString());
    m_pScroll->setWidget(m_pGrid);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The felt of the panel shows through.
    m_pScroll->setAutoFillBackground(false);
    m_pScroll->viewport()->setAutoFillBackground(false);
    m_pGrid->setAutoFillBackground(false);
    m_pTablePanel->Body()->addWidget(m_pScroll);

    m_pPersonPanel->Body()->addWidget(m_pPersons);
    m_pChatPanel->Body()->addWidget(m_pChat);

    m_pStatus->setWordWrap(true);
    m_pAtTable->setFont(bold);

    auto* top = new QHBoxLayout;
    top->addWidget(m_pHead);
    top->addWidget(m_pNick);
    top->addWidget(m_pFigures, 1);
    top->addWidget(m_pBotLevel);
    top->addWidget(m_pBot);
    top->addSpacing(8);
    top->addWidget(m_pSignOut);

    auto* right = new QVBoxLayout;
    right->addWidget(m_pPersonPanel, 1);
    right->addWidget(m_pChatPanel, 1);
    m_pRightColumn->setLayout(right);
    // The right column has no margins of its own, so its panels line up with the middle row.
    right->setContentsMargins(0, 0, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_pRoomPanel);
    middle->addWidget(m_pTablePanel, 1);
    middle->addWidget(m_pRightColumn);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pAtTable);
    bottom->addWidget(m_pStatus, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(top);
    page->addWidget(m_pInvitations);
    page->addLayout(middle, 1);
    page->addLayout(bottom);

    // The grid reports table and slot; Choose turns them into a sit or watch request.
    m_pGrid->OnChoose([this](int table, int slot) { Choose(table, slot); });
    // New invitation buttons must be linked into the Tab chain.
    m_pInvitations->OnRowsChanged([this] { ApplyTabOrder(); });
    connect(m_pRooms, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EnterRoom(item->data(kRoomRole).toInt()); });
    connect(m_pBot, &QPushButton::clicked, this,
            [this] { m_actions.PlayBot(m_pBotLevel->currentData().toInt()); });
    connect(m_pSignOut, &QPushButton::clicked, this, [this] { m_actions.SignOut(); });

    connect(&m_state, &CLobbyState::RoomsChanged, this, &CLobbyPage::ShowRooms);
    connect(&m_state, &CLobbyState::RoomChanged, this, &CLobbyPage::ShowRoom);
    connect(&m_state, &CLobbyState::TableUpdated, m_pGrid, &CTableGrid::UpdateTable);
    connect(&m_state, &CLobbyState::PersonsChanged, this, &CLobbyPage::ShowPersons);
    connect(&m_state, &CLobbyState::MeChanged, this, &CLobbyPage::ShowMe);
    connect(&m_state, &CLobbyState::PhaseChanged, this, &CLobbyPage::FollowPhase);
    connect(&m_state, &CLobbyState::NoticeChanged, this, &CLobbyPage::ShowNotice);

    // ShowRoom calls ShowRooms and ApplyTabOrder itself. FollowPhase sets the initial enabled
    // states.
    ShowRooms();
    ShowRoom();
    ShowMe();
    FollowPhase();
    ShowNotice();
}

void CLobbyPage::FocusFirst() {
    // While at a table, the spots are disabled by FollowPhase. Focus then goes to the room list.
    if (CTableSpot* spot = m_pGrid->CurrentSpot(); spot && spot->isEnabled())
        spot->setFocus(Qt::OtherFocusReason);
    else
        m_pRooms->setFocus(Qt::OtherFocusReason);
}

void CLobbyPage::AskSignOut() {
    auto* dialog = new CHallDialog(texts::kAskSignOut.toString(), m_look, this);
    dialog->Ask([this] { m_actions.SignOut(); });
}

void CLobbyPage::resizeEvent(QResizeEvent* event) {
    // The columns are fixed before the base handler runs. The tables panel, with stretch 1, takes
    // whatever width is left.
    m_pRoomPanel->setFixedWidth(std::clamp(width() * kRoomsShare / 100, kRoomsMin, kRoomsMax));
    m_pRightColumn->setFixedWidth(std::clamp(width() * kRightShare / 100, kRightMin, kRightMax));
    QWidget::resizeEvent(event);
}

void CLobbyPage::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape asks. Escape with a modifier goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        AskSignOut();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CLobbyPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the room list enters the room under the cursor; a click does
    // the same through itemClicked.
    if (watched == m_pRooms && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is consumed only when an item is current. Otherwise the list handles it as
        // usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pRooms->currentItem()) {
            EnterRoom(m_pRooms->currentItem()->data(kRoomRole).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLobbyPage::EnterRoom(int room) {
    // Room 0 counts as no room, as in ShowRoom. Choosing the room already entered sends nothing.
    if (room != 0 && room != m_state.Room())
        m_actions.EnterRoom(room);
}

void CLobbyPage::ShowRooms() {
    // The list keeps the player's selection across the refill. If nothing is selected, it selects
    // the room entered.
    const int current =
        m_pRooms->currentItem() ? m_pRooms->currentItem()->data(kRoomRole).toInt() : m_state.Room();
    m_pRooms->clear();
    for (const lp::RoomInfo& room : m_state.Rooms()) {
        auto* item = new QListWidgetItem(roomLine(room), m_pRooms);
        item->setData(kRoomRole, room.room);
        item->setToolTip(plainToolTip(room.name));
        // The entered room is drawn bold, whichever item is selected.
        if (room.room == m_state.Room()) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        if (room.room == current)
            m_pRooms->setCurrentItem(item);
    }
}

void CLobbyPage::ShowRoom() {
    const QString name = m_state.RoomName();
    m_pTablePanel->SetTitle(name.isEmpty() ? texts::kTables.toString() : name);
    // The old selection is cleared first, so the refill and the loop below select the new room
    // rather than the previous one.
    m_pRooms->setCurrentItem(nullptr);
    ShowRooms();
    for (int k = 0; k < m_pRooms->count(); ++k)
        if (m_pRooms->item(k)->data(kRoomRole).toInt() == m_state.Room())
            m_pRooms->setCurrentRow(k);
    // The room's tables are new, so the grid is rebuilt. Chat is usable only inside a room, that
    // is when Room() is not 0.
    m_pGrid->Rebuild();
    m_pChat->Input()->setEnabled(m_state.Room() != 0);
    m_pChat->SendButton()->setEnabled(m_state.Room() != 0);
    // Rebuilding the grid made new spots, so the Tab chain must be redone.
    ApplyTabOrder();
}

void CLobbyPage::ShowMe() {
    const lp::Person& me = m_state.Me();
    m_pNick->SetFullText(me.nick);
    m_pFigures->SetFullText(figuresText(me));
    m_pFigures->setAccessibleName(texts::kMyFigures.toString() + QLatin1Char(' ') +
                                  figuresText(me));
    // With no head picture for me.head, the label is hidden, not left empty.
    const QImage head = m_look.HeadPicture(me.head);
    m_pHead->setPixmap(QPixmap::fromImage(head));
    m_pHead->setVisible(!head.isNull());
    m_pGrid->Refresh();
}

void CLobbyPage::ShowPersons() {
    m_pPersons->Fill();
    m_pGrid->Refresh();
}

void CLobbyPage::FollowPhase() {
    // At a table, joining other tables, the bot game and accepting invitations are all off.
    // Declining stays possible.
    const bool atTable = m_state.CurrentPhase() == Phase::AtTable;
    m_pGrid->SetSpotsEnabled(!atTable);
    m_pGrid->Refresh();
    m_pBot->setEnabled(!atTable);
    m_pBotLevel->setEnabled(!atTable);
    m_pInvitations->SetAcceptEnabled(!atTable);
    const auto& seat = m_state.Seat();
    // The table label shows only when the state has a seat to describe.
    m_pAtTable->setVisible(atTable && seat);
    m_pAtTable->setText(atTable && seat ? atTableText(*seat) : QString());
}

void CLobbyPage::ShowNotice() {
    m_pStatus->setText(m_state.Notice());
}

void CLobbyPage::Choose(int table, int slot) {
    const lp::TableInfo* info = m_state.FindTable(table);
    // Unknown tables, and any phase but InLobby, ignore the choice.
    if (!info || m_state.CurrentPhase() != Phase::InLobby)
        return;
    if (slot != CTableSpot::kMiddle) {
        // The first-seat slot maps to seat 0 and any other side slot to seat 1. A seat value of 0
        // means free, so the player sits there. An occupied seat is watched only when the table
        // allows watching; otherwise nothing is sent.
        const int seat = slot == CTableSpot::kFirstSeat ? 0 : 1;
        if (info->seats[std::size_t(seat)] == 0)
            WithPassword(table, [this, table, seat](const std::optional<QString>& password) {
                m_actions.Sit(table, seat, password);
            });
        else if (info->watch)
            WithPassword(table, [this, table, seat](const std::optional<QString>& password) {
                m_actions.Watch(table, seat, password);
            });
        return;
    }
    // The middle watches from the first seat taken.
    for (int seat = 0; seat < int(info->seats.size()); ++seat)
        if (info->seats[std::size_t(seat)] != 0) {
            if (info->watch)
                WithPassword(table, [this, table, seat](const std::optional<QString>& password) {
                    m_actions.Watch(table, seat, password);
                });
            return;
        }
}

void CLobbyPage::WithPassword(int table,
                              const std::function<void(const std::optional<QString>&)>& act) {
    const lp::TableInfo* info = m_state.FindTable(table);
    // Tables that are not private act at once, without a password.
    if (!info || !info->isPrivate) {
        act(std::nullopt);
        return;
    }
    auto* dialog = new CHallDialog(texts::kTablePassword.toString(), m_look, this);
    dialog->AskPassword(lp::kTablePasswordMax);
    // act is copied into the lambda, because the referenced function may be gone by the time the
    // dialog answers.
    dialog->Ask([dialog, act] {
        // The lobby takes no empty password: none is sent instead.
        const QString password = dialog->Password();
        act(password.isEmpty() ? std::nullopt : std::optional<QString>(password));
    });
}

void CLobbyPage::ApplyTabOrder() {
    // As the page reads: the top bar, the invitations, the rooms, the
    // tables, the persons and the chat.
    std::vector<QWidget*> order{m_pBotLevel, m_pBot, m_pSignOut};
    for (const CInvitationBar::CRow& row : m_pInvitations->Rows()) {
        order.push_back(row.accept);
        order.push_back(row.decline);
    }
    order.push_back(m_pRooms);
    for (CTableTile* tile : m_pGrid->Tiles())
        for (int slot = 0; slot < CTableSpot::kSlots; ++slot)
            order.push_back(tile->Spot(slot));
    order.push_back(m_pPersons);
    order.push_back(m_pChat->Lines());
    order.push_back(m_pChat->Input());
    order.push_back(m_pChat->SendButton());
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

} // namespace hallwindow
