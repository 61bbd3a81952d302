/*
 * Every call goes to the wrapped board first and is traced after, so a trace line appears only
 * once the board has taken the change. Only the resize and the avatar calls write lines; the other
 * calls pass straight through.
 */
#include "billiards/tablewnd/CTracingShowBoard.h"

#include "billiards/tablewnd/CTableTrace.h"

#include <QFileInfo>
#include <cstring>

namespace billiards::tablewnd {

CTracingShowBoard::CTracingShowBoard(std::unique_ptr<IShowBoard> board, CTableTrace& trace)
    : m_pBoard(std::move(board)), m_Trace(trace) {}

void CTracingShowBoard::Resize(int x, int y, int width, int height) {
    m_pBoard->Resize(x, y, width, height);
    m_Trace.Line(QStringLiteral("board %1 %2 %3 %4").arg(x).arg(y).arg(width).arg(height));
}

void CTracingShowBoard::SetAvactItem(int16_t loc, const TablePerson* person,
                                     const board::CAvact_Adv_Item* item) {
    m_pBoard->SetAvactItem(loc, person, item);
    // A seat cleared with no item writes no avatar line.
    if (!item)
        return;
    // strnlen keeps the read inside the fixed array, so a path that fills it with no terminating
    // zero is still read to its end and no further.
    const QByteArray path(item->m_szPath,
                          qsizetype(strnlen(item->m_szPath, sizeof item->m_szPath)));
    // Only the file name of the path is traced, so the line reads the same whichever folder holds
    // the picture.
    m_Trace.Line(QStringLiteral("avatar %1 %2 %3")
                     .arg(loc)
                     .arg(item->m_nPersonId)
                     .arg(QFileInfo(QFile::decodeName(path)).fileName()));
}

} // namespace billiards::tablewnd
