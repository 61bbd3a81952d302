#pragma once
// The avatars and the magic actions of a table: the two catalogues, each
// person's avatar item handed to the show board at his seat, the actions the
// player sends and those that arrive (3040, 3041), and the person the player
// picked in the person list. It is what the action dialogs reach of the
// table.

#include "billiards/avatar/CAction_Manager.h"
#include "billiards/avatar/CAvact_Manager.h"
#include "billiards/table/IPersonPicks.h"
#include "billiards/table/IShowBoard.h"
#include "billiards/table/ITableExtras.h"
#include "game/protocol/PersonMessages.h"
#include "game/protocol/TableMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace billiards {

class CQevPokePlayTableImp;
class IShowBoard;

class CTableMagic final : public IMagicActionTable, public IPersonPicks {
public:
    explicit CTableMagic(CQevPokePlayTableImp& table) : m_table(table) {}
    CTableMagic(const CTableMagic&) = delete;
    CTableMagic& operator=(const CTableMagic&) = delete;

    void SetShowBoard(IShowBoard* board) { m_pShowBoard = board; }
    // The windows actions play in and the dialogs that send them; they get
    // the table's magic in return.
    void SetMagicActions(IMagicActions* actions);

    // Reads both catalogues from the hall folder of the game file (init-table).
    void InitCatalogues();
    const avatar::CAction_Manager& Actions() const { return m_Actions; }
    const avatar::CAvact_Manager& Avatars() const { return m_Avatars; }
    // Hands every person's avatar item to the show board, at the loc of his
    // seat.
    void DistributeAvatars();
    // Sends a magic action (3040), only once the game has started. The text
    // is GBK; `targetId` −1 is everybody.
    void SendMagicAction(int32_t targetId, int16_t value, const avatar::CActionItem& action,
                         const std::string& text) override;
    // Plays an arriving action where its sender and target decide.
    void ShowMagicAction(uint32_t senderId, int32_t targetId, const avatar::CActionItem& action,
                         const std::string& text);
    // The player's own preview: over the own seat, unless the receiver
    // picked has left the table meanwhile.
    void PreviewMagicAction(int32_t targetId, const avatar::CActionItem& action,
                            const std::string& text) override;
    const std::vector<std::unique_ptr<avatar::CActionItem>>& ActionList() const override {
        return m_Actions.Items();
    }
    std::vector<const TablePerson*> Persons() const override;
    // The selected person is kept by id and looked up when asked, so one who
    // has left the table is never handed out.
    void PickPerson(uint32_t personId) override { m_nPickedPerson = personId; }
    const TablePerson* LastPickedPerson() const override;
    void PlayMagicAt(int loc, const avatar::CActionItem& action, const std::string& text);

    // ---- table messages -----------------------------------------------------
    void OnConnectionSetUp();
    void OnAvatarList(const protocol::CAvatar_List_Server& m);
    void OnMagicAction(const protocol::CMagic_Action& m);
    void OnMagicFailed(const protocol::CMagic_Action_Failed_Server& m);

private:
    void SetAvatar(int16_t seat, const board::CAvact_Adv_Item& item);

    CQevPokePlayTableImp& m_table;
    avatar::CAction_Manager m_Actions;
    avatar::CAvact_Manager m_Avatars;
    // The board reads the names from these copies while it paints, so a
    // person leaving the list never leaves it a dangling record.
    std::array<TablePerson, 2> m_BoardPersons{};
    std::optional<uint32_t> m_nPickedPerson;
    IShowBoard* m_pShowBoard = nullptr;
    IMagicActions* m_pMagic = nullptr;
};

} // namespace billiards
