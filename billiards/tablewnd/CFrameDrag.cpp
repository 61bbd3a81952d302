/*
 * Start records the press and the frame's corner once; To moves that corner by the pointer's whole
 * travel since the press.
 */
#include "billiards/tablewnd/CFrameDrag.h"

namespace billiards::tablewnd {

void CFrameDrag::Start(QPoint pointer, QPoint frame) {
    m_bActive = true;
    m_pointer = pointer;
    m_frame = frame;
}

QPoint CFrameDrag::To(QPoint pointer) const {
    return m_frame + (pointer - m_pointer);
}

} // namespace billiards::tablewnd
