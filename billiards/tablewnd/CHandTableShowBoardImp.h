#pragma once
// The show board of a reviewed hand as the game manager sees it: the review
// board control, created by class id in the table window and placed where
// the manager asks.

#include "billiards/table/ITableComponents.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace components::reviewboard {
class IGameShowBoard;
}
namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CHandTableShowBoardImp final : public IShowBoard {
public:
    // The board as a child of `window`; null when it cannot be made or is
    // no show board.
    static std::unique_ptr<CHandTableShowBoardImp> Create(platform::CComponentRegistry& registry,
                                                          QWidget* window);
    ~CHandTableShowBoardImp() override;

    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    // A reviewed hand shows nobody's avatar.
    void SetAvactItem(int16_t, const TablePerson*, const board::CAvact_Adv_Item*) override {}

    components::reviewboard::IGameShowBoard* Board() const;
    QWidget* Control() const { return m_pControl; }

private:
    CHandTableShowBoardImp(QWidget* control, components::reviewboard::IGameShowBoard* board);

    QPointer<QWidget> m_pControl;
    components::reviewboard::IGameShowBoard* m_pBoard;
};

} // namespace billiards::tablewnd
