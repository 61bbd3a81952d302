/*
 * Loads the magic-action catalogue from the hall's action config into one flat list of owned
 * items, kind by kind in file order, and finds items by kind and ID. Init must run before Find or
 * Items; each call clears and rebuilds the list, so pointers returned by an earlier Find no longer
 * point at live items.
 */
#include "billiards/avatar/CAction_Manager.h"

#include "billiards/avatar/HallFolder.h"
#include "platform/ini/CIniFile.h"

#include <algorithm>

namespace billiards::avatar {
namespace {

// Forms the per-item key, e.g. key(3, "price") gives "item3price".
std::string key(int i, const char* name) {
    return "item" + std::to_string(i) + name;
}

} // namespace

void CAction_Manager::Init(const std::string& hallFolder) {
    m_sHallFolder = hallFolder;
    // Previews and movies share one folder, so both path fields are joined onto the same
    // directory.
    m_sMovieFolder = m_sPreviewFolder = actionFolder(hallFolder);
    m_Items.clear();
    const platform::CIniFile ini = platform::CIniFile::Load(actionConfigPath(hallFolder));
    // A negative count becomes 0 and reads nothing; a count of 5000 reads only TYPE0 to TYPE99.
    const int types = std::clamp(ini.GetInt("PUBLIC", "typecount"), 0, kMaxTypes);
    for (int t = 0; t < types; ++t) {
        const std::string section = "TYPE" + std::to_string(t);
        const int count = std::clamp(ini.GetInt(section, "itemcount"), 0, kMaxItemsPerType);
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<CActionItem>();
            // The kind is the section index, narrowed to 16 bits; kMaxTypes keeps it well inside
            // that range.
            item->m_nKind = static_cast<int16_t>(t);
            item->m_sPrice = ini.GetText(section, key(i, "price"));
            item->m_nID = ini.GetInt(section, key(i, "ID"));
            item->m_sPreviewPath =
                joinPath(m_sPreviewFolder, ini.GetText(section, key(i, "preview")));
            item->m_sMoviePath = joinPath(m_sMovieFolder, ini.GetText(section, key(i, "swf")));
            item->m_sName = ini.GetText(section, key(i, "name"));
            // Without a showsize pair the item keeps its 300 × 300 default.
            if (const auto size = ini.GetPair(section, key(i, "showsize"))) {
                item->m_nShowWidth = size->first;
                item->m_nShowHeight = size->second;
            }
            m_Items.push_back(std::move(item));
        }
    }
}

const CActionItem* CAction_Manager::Find(int32_t kind, int32_t id) const {
    for (const auto& item : m_Items)
        if (item->m_nID == id && item->m_nKind == kind)
            return item.get();
    return nullptr;
}

} // namespace billiards::avatar
