#include "FuzzTargets.h"

#include "components/chat/CPhraseTable.h"

#include <cstdlib>

namespace fuzz {

// A phrase file as the chat loads it: whatever the bytes, reading never
// goes past them, and a table that was read writes back to the same bytes'
// meaning (read, written and read again, it is the same table).
int PhraseTable(const uint8_t* data, std::size_t size) {
    components::chat::CPhraseTable table;
    if (!table.Parse({data, size}))
        return 0;
    const std::vector<uint8_t> written = table.Build();
    components::chat::CPhraseTable again;
    if (!again.Parse(written) || again.m_Phrases != table.m_Phrases ||
        again.m_nValues != table.m_nValues)
        std::abort();
    if (!table.m_Phrases.empty() && table.Find(table.m_Phrases.front().key) == nullptr)
        std::abort();
    return 0;
}

} // namespace fuzz
