/*
 * Sets the magic action's text and stores copyToField's returned count as its length.
 */
#include "game/protocol/TableMessages.h"

namespace protocol {

void CMagic_Action::SetText(std::string_view gbk) {
    m_nTextLength = int16_t(platform::gbk::copyToField(m_sText, gbk));
}

} // namespace protocol
