/*
 * Passes each accepted descriptor to the set handler, closing it when none is set.
 */
#include "tools/server/CLinkListener.h"

#include <unistd.h>

namespace server {

void CLinkListener::incomingConnection(qintptr descriptor) {
    if (m_onConnection)
        m_onConnection(static_cast<int>(descriptor));
    else
        ::close(static_cast<int>(descriptor));
}

} // namespace server
