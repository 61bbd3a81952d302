/*
 * Connects the table's persons to the avatar and magic-action catalogues and to the windows that
 * show them. InitCatalogues loads both catalogues from the hall folder. Avatars are gathered when
 * the connection is set up and from avatar lists, then handed to the show board at two locs.
 * Arriving actions are looked up in the catalogue, played at a loc chosen from sender and target,
 * and announced in a notice. Actions the player sends become a message only after the game has
 * started. The show board and the IMagicActions object are optional, and each use checks for them.
 */
#include "billiards/table/CTableMagic.h"

#include "billiards/avatar/HallFolder.h"
#include "billiards/avatar/MagicNotice.h"
#include "billiards/table/CQevPokePlayTableImp.h"
#include "billiards/table/TableTexts.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

namespace billiards {

using namespace protocol;
namespace PS = protocol::PersonState;

void CTableMagic::SetMagicActions(IMagicActions* actions) {
    // The previous actions object is detached so it stops pointing at this table; passing the same
    // object again skips the detach and calls SetTable(this) once more.
    if (m_pMagic && m_pMagic != actions)
        m_pMagic->SetTable(nullptr);
    m_pMagic = actions;
    if (m_pMagic)
        m_pMagic->SetTable(this);
}

void CTableMagic::InitCatalogues() {
    const std::string hall = avatar::hallFolderOf(m_table.Settings().m_sDllFileName);
    m_Actions.Init(hall);
    m_Avatars.Init(hall);
}

std::vector<const TablePerson*> CTableMagic::Persons() const {
    return m_table.TablePersons().Pointers();
}

void CTableMagic::OnConnectionSetUp() {
    // In review no avatars are collected for the connection.
    if (m_table.IsReview())
        return;
    m_Avatars.AddForConnection(m_table.TablePersons().Pointers());
    DistributeAvatars();
}

void CTableMagic::OnAvatarList(const CAvatar_List_Server& m) {
    // Distribution runs only when AddFromAvatarList reports true; the lambda lets it resolve ids
    // to the table's persons.
    if (m_Avatars.AddFromAvatarList(m.m_Avatars, [this](uint32_t id) -> const TablePerson* {
            return m_table.TablePersons().PersonById(id);
        }))
        DistributeAvatars();
}

void CTableMagic::DistributeAvatars() {
    m_Avatars.Distribute(m_table.TablePersons().Pointers(),
                         [this](const TablePerson& p, const board::CAvact_Adv_Item& item) {
                             SetAvatar(p.seatno, item);
                         });
}

void CTableMagic::SetAvatar(int16_t seat, const board::CAvact_Adv_Item& item) {
    const TablePerson* p =
        m_table.TablePersons().PersonAt(m_table.Settings().m_nDeskNo, Seat(seat), PS::AtSeat);
    // The board has two locs: 0 for the own seat and 1 for any other seat. For example, with the
    // own seat 1, an item for seat 0 goes to loc 1.
    const int16_t loc = Seat(seat) == m_table.MySeatNo() ? 0 : 1;
    TablePerson& shown = m_BoardPersons[std::size_t(loc)];
    // When no one sits at the seat, the copy keeps its old contents and the board gets a null
    // person, but it still receives the item.
    if (p)
        shown = *p;
    if (m_pShowBoard)
        m_pShowBoard->SetAvactItem(loc, p ? &shown : nullptr, &item);
}

void CTableMagic::OnMagicAction(const CMagic_Action& m) {
    const avatar::CActionItem* action = m_Actions.Find(m.m_nKind, int32_t(m.m_nItemId));
    // An action this hall does not know is neither played nor announced.
    if (!action)
        return;
    // The text is cut to m_nTextLength bytes; a negative length is clamped to 0, which gives an
    // empty text.
    const std::string text(platform::gbk::fieldText(m.m_sText).substr(
        0, std::size_t(std::max<int16_t>(m.m_nTextLength, 0))));
    // The action plays even when the sender is unknown; only the notice needs the sender.
    ShowMagicAction(m.m_nSenderId, m.m_nTargetId, *action, text);
    const TablePerson* sender =
        m.m_nSenderId > 0 ? m_table.TablePersons().PersonById(m.m_nSenderId) : nullptr;
    const TablePerson* target =
        m.m_nTargetId >= 1 ? m_table.TablePersons().PersonById(uint32_t(m.m_nTargetId)) : nullptr;
    if (!sender)
        return;
    m_table.Ui().AddMagicNotice(avatar::magicNotice(*action, *sender, target, text));
}

void CTableMagic::OnMagicFailed(const CMagic_Action_Failed_Server& m) {
    if (m_table.TablePersons().IsMe(m.m_nPersonId))
        m_table.Ui().ShowTimedDialog(texts::MagicFailed(m.m_nKind),
                                     CQevPokePlayTableImp::kRefusedMs);
}

void CTableMagic::ShowMagicAction(uint32_t senderId, int32_t targetId,
                                  const avatar::CActionItem& action, const std::string& text) {
    const TablePerson* sender = m_table.TablePersons().PersonById(senderId);
    const TablePerson* target =
        targetId >= 0 ? m_table.TablePersons().PersonById(uint32_t(targetId)) : nullptr;
    const CSeatMap seats = m_table.Seats();
    // The lambda converts a seat to its loc through the local copy of the seat map.
    const int loc = avatar::magicActionLoc(sender, target, targetId, [&seats](int16_t seat) {
        return int(seats.GetLocFromSeatNo(Seat(seat)).value);
    });
    PlayMagicAt(loc, action, text);
}

void CTableMagic::PreviewMagicAction(int32_t targetId, const avatar::CActionItem& action,
                                     const std::string& text) {
    // The id −1 (everybody) always previews; any other id must belong to a person still at the
    // table. Both play at loc 0.
    if (targetId != -1 && (targetId < 0 || !m_table.TablePersons().PersonById(uint32_t(targetId))))
        return;
    PlayMagicAt(0, action, text);
}

const TablePerson* CTableMagic::LastPickedPerson() const {
    // An empty pick and an id no longer in the list both give null.
    return m_nPickedPerson ? m_table.TablePersons().PersonById(*m_nPickedPerson) : nullptr;
}

void CTableMagic::PlayMagicAt(int loc, const avatar::CActionItem& action, const std::string& text) {
    if (m_pMagic)
        m_pMagic->PlayAt(loc, action, text);
}

void CTableMagic::SendMagicAction(int32_t targetId, int16_t value,
                                  const avatar::CActionItem& action, const std::string& text) {
    const TablePerson* me = m_table.TablePersons().Me();
    // Before the game starts, or without an own person, nothing is sent and the action window
    // stays open.
    if (!m_table.IsGameStarted() || !me)
        return;
    if (m_pMagic)
        m_pMagic->HideActionWindow();
    CMagic_Action m;
    m.m_nSeatNo = FieldOf(m_table.Seats().MyServerSeat());
    m.m_nKind = action.m_nKind;
    m.m_nItemId = uint32_t(action.m_nID);
    // −1 sets the to-all flag and is also sent as the target id.
    m.m_nToAll = targetId == -1 ? 1 : 0;
    m.m_nSenderId = me->id;
    m.m_nTargetId = targetId;
    m.m_nValue = value;
    m.SetText(text);
    m_table.Send(m);
}

} // namespace billiards
