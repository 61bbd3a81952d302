/*
 * Keeps one avatar item per person, each built by makePictureItem from a picture path and the core
 * rectangle read in Init. Init must come first: it sets the folders and config path, reads the
 * geometry, and resets the flag so DefaultAvatarPath reads the default names from the new config.
 * AddForConnection gives non-watchers the default avatar; AddFromAvatarList then rewrites an
 * existing item in place or adds one, and records the person so no later list touches them. Items
 * are held by unique_ptr, so their addresses stay put while the vector grows.
 */
#include "billiards/avatar/CAvact_Manager.h"

#include "billiards/avatar/HallFolder.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/GbkBytes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace billiards::avatar {
namespace {

// A file name from the server may name a file in the avatar folder only.
bool isPlainFileName(std::string_view name) {
    // A name such as "../x" or "a/b" is rejected here, and the person gets the default avatar
    // instead.
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failure as false instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

CAvact_Adv_Item makePictureItem(uint32_t personId, const std::string& path,
                                const platform::IniRect& core) {
    CAvact_Adv_Item item;
    item.m_nPersonId = static_cast<int32_t>(personId);
    // Picture items carry no advert number.
    item.m_nAdvNo = board::kAvactNone;
    // At most kAvactPathCopy bytes are copied; a longer path is cut there.
    std::memcpy(item.m_szPath, path.data(),
                std::min<std::size_t>(path.size(), board::kAvactPathCopy));
    item.m_nWidth = CAvact_Manager::kItemSize;
    item.m_nHeight = CAvact_Manager::kItemSize;
    item.m_nKind = board::kAvactKindPicture;
    item.m_nCoreLeft = core.left;
    item.m_nCoreTop = core.top;
    item.m_nCoreRight = core.right;
    item.m_nCoreBottom = core.bottom;
    return item;
}

void CAvact_Manager::Init(const std::string& hallFolder) {
    m_sHallFolder = hallFolder;
    m_sAvatarFolder = avatarFolder(hallFolder);
    m_sConfigPath = avatarConfigPath(hallFolder);
    // Cleared so the default names are read from this hall's config on the next DefaultAvatarPath
    // call.
    m_bDefaultsRead = false;
    const platform::CIniFile ini = platform::CIniFile::Load(m_sConfigPath);
    m_OriginSize = ini.GetPair("PUBLIC", "AvactOrigionSize");
    m_CoreRect = ini.GetRect("PUBLIC", "AvactCoreRect");
}

const CAvact_Adv_Item* CAvact_Manager::Find(uint32_t personId) const {
    return ItemOf(personId);
}

// Returns the first item of the person; the pointer is mutable although the method is const,
// because the items are owned separately, which lets AddFromAvatarList rewrite one in place.
CAvact_Adv_Item* CAvact_Manager::ItemOf(uint32_t personId) const {
    for (const auto& item : m_Items)
        if (item->m_nPersonId == static_cast<int32_t>(personId))
            return item.get();
    return nullptr;
}

const std::string& CAvact_Manager::DefaultAvatarPath(const TablePerson& person) {
    if (!m_bDefaultsRead) {
        m_bDefaultsRead = true;
        const platform::CIniFile ini = platform::CIniFile::Load(m_sConfigPath);
        m_sMale = joinPath(m_sAvatarFolder, ini.GetText("PUBLIC", "defaultavatarmale"));
        m_sFemale = joinPath(m_sAvatarFolder, ini.GetText("PUBLIC", "defaultavatarfemale"));
    }
    // Any non-zero sex picks the male default.
    return person.sex != 0 ? m_sMale : m_sFemale;
}

void CAvact_Manager::Add(const TablePerson& person, const std::string& path) {
    m_Items.push_back(
        std::make_unique<CAvact_Adv_Item>(makePictureItem(person.id, path, m_CoreRect)));
}

bool CAvact_Manager::FromList(uint32_t personId) const {
    return std::find(m_ListedPersons.begin(), m_ListedPersons.end(), personId) !=
           m_ListedPersons.end();
}

void CAvact_Manager::AddForConnection(const std::vector<const TablePerson*>& persons) {
    // Watchers get no item and a person who already has one keeps it, so a second call adds
    // nothing.
    for (const TablePerson* p : persons)
        if (p && p->status != protocol::PersonState::Watcher && !Find(p->id))
            Add(*p, DefaultAvatarPath(*p));
}

bool CAvact_Manager::AddFromAvatarList(
    const std::vector<protocol::CAvatarRecord>& records,
    const std::function<const TablePerson*(uint32_t)>& personById) {
    bool changed = false;
    for (const protocol::CAvatarRecord& r : records) {
        const TablePerson* p = personById(r.m_nPersonId);
        // Only the first list entry for a seated person counts; unknown persons and persons served
        // by an earlier list are skipped.
        if (!p || p->status != protocol::PersonState::AtSeat || FromList(p->id))
            continue;
        const std::string_view name = platform::gbk::fieldText(r.m_sFileName);
        std::string path = joinPath(m_sHallFolder, "kvshow/" + std::string(name));
        // The name is checked first, so a rejected name never reaches the filesystem check.
        if (!isPlainFileName(name) || !fileExists(path))
            path = DefaultAvatarPath(*p);
        // The board may hold the set-up item: it is rewritten where it is.
        if (CAvact_Adv_Item* shown = ItemOf(p->id))
            *shown = makePictureItem(p->id, path, m_CoreRect);
        else
            Add(*p, path);
        // Recorded even when the default was used, so a later list cannot replace it.
        m_ListedPersons.push_back(p->id);
        changed = true;
    }
    return changed;
}

void CAvact_Manager::Distribute(
    const std::vector<const TablePerson*>& persons,
    const std::function<void(const TablePerson&, const CAvact_Adv_Item&)>& show) const {
    // Null entries and persons without an item are skipped.
    for (const TablePerson* p : persons)
        if (p)
            if (const CAvact_Adv_Item* item = Find(p->id))
                show(*p, *item);
}

} // namespace billiards::avatar
