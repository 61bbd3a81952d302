#pragma once
// The show board with the table trace watching the avatars handed to it:
// "avatar <loc> <person id> <picture file>" for each, so that a test of the
// running program sees which picture each seat shows, and "board x y w h"
// (the table window's coordinates) wherever it is put, so that a script
// finds the magic-action button at its bottom left. Used only while the
// trace is on.

#include "billiards/table/IShowBoard.h"

#include <memory>

namespace billiards::tablewnd {

class CTableTrace;

class CTracingShowBoard final : public IShowBoard {
public:
    CTracingShowBoard(std::unique_ptr<IShowBoard> board, CTableTrace& trace);

    void Activate() override { m_pBoard->Activate(); }
    void Resize(int x, int y, int width, int height) override;
    void SetShown(bool shown) override { m_pBoard->SetShown(shown); }
    void SetAvactItem(int16_t loc, const TablePerson* person,
                      const board::CAvact_Adv_Item* item) override;
    IMagicActions* MagicActions() override { return m_pBoard->MagicActions(); }

private:
    std::unique_ptr<IShowBoard> m_pBoard;
    CTableTrace& m_Trace;
};

} // namespace billiards::tablewnd
