#include "billiards/tablewnd/CHandTableShowBoardImp.h"

#include "components/reviewboard/IGameShowBoard.h"
#include "platform/components/CComponentRegistry.h"

namespace billiards::tablewnd {

namespace rb = components::reviewboard;

std::unique_ptr<CHandTableShowBoardImp>
CHandTableShowBoardImp::Create(platform::CComponentRegistry& registry, QWidget* window) {
    const auto created = registry.createControl(rb::kGameShowBoardClassId, window);
    if (!created)
        return nullptr;
    rb::IGameShowBoard* board = rb::showBoardOf(created.control);
    if (!board) {
        delete created.control;
        return nullptr;
    }
    created.control->setObjectName(QString::fromLatin1(rb::kGameShowBoardWindowName));
    created.control->setGeometry(0, 0, 0, 0);
    created.control->show();
    return std::unique_ptr<CHandTableShowBoardImp>(
        new CHandTableShowBoardImp(created.control, board));
}

CHandTableShowBoardImp::CHandTableShowBoardImp(QWidget* control, rb::IGameShowBoard* board)
    : m_pControl(control), m_pBoard(board) {}

CHandTableShowBoardImp::~CHandTableShowBoardImp() {
    delete m_pControl;
}

void CHandTableShowBoardImp::Activate() {
    if (m_pControl)
        m_pControl->show();
}

void CHandTableShowBoardImp::Resize(int x, int y, int width, int height) {
    if (m_pControl)
        m_pControl->setGeometry(x, y, width, height);
}

rb::IGameShowBoard* CHandTableShowBoardImp::Board() const {
    return m_pControl ? m_pBoard : nullptr;
}

} // namespace billiards::tablewnd
