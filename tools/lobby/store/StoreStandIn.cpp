// Stand-in until the store's implementation lands (delete with the stand-in
// CMakeLists.txt): a lobby built with it starts and says it has no database.
#include "tools/lobby/store/CLobbyStore.h"

namespace lobby {

std::unique_ptr<CLobbyStore> CLobbyStore::Open(const CStoreConfig&, QString& error) {
    error = QStringLiteral("this build has no database store");
    return nullptr;
}

} // namespace lobby
