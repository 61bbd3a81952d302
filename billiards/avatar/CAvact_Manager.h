#pragma once
// The avatar catalogue: the geometry and default avatars of
// "config/avatarconfig.ini", and one avatar item per person at the table,
// made at connection set-up (the default avatar of the person's sex) or from
// the server's avatar list (the picture it names under the avatar folder).
// Items are only ever added, and stay while the table lives: the board
// reads them in place. The list names the picture a player chose, so it
// replaces a set-up default in place; a later list changes nothing.
//
//   [PUBLIC]  AvactOrigionSize=w,h  AvactCoreRect=l,t,r,b
//             defaultavatarmale=<file>  defaultavatarfemale=<file>

#include "game/protocol/PersonRecords.h"
#include "board/control/AvactItem.h"
#include "lobby/TablePerson.h"
#include "platform/ini/CIniFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace billiards::avatar {

using board::CAvact_Adv_Item;

class CAvact_Manager {
public:
    // Every item made here is shown 60 × 60 (the board draws its own size).
    static constexpr int32_t kItemSize = 60;

    void Init(const std::string& hallFolder);

    const CAvact_Adv_Item* Find(uint32_t personId) const;
    // The default avatar of the person's sex: male unless `sex` is 0. The
    // file names are read the first time this is asked.
    const std::string& DefaultAvatarPath(const TablePerson& person);

    // Connection set-up: an item with the default avatar for every person
    // who is not watching and has none yet.
    void AddForConnection(const std::vector<const TablePerson*>& persons);
    // The server's avatar list: an item for every listed player (state 4)
    // who has none from an earlier list, with the file the record names under
    // the avatar folder, or the default avatar when there is no such file.
    // Records of persons not at the table are skipped. True when an item was
    // made or changed: the avatars need distributing again.
    bool AddFromAvatarList(const std::vector<protocol::CAvatarRecord>& records,
                           const std::function<const TablePerson*(uint32_t)>& personById);
    // Calls `show` for every person of `persons` that has an item.
    void
    Distribute(const std::vector<const TablePerson*>& persons,
               const std::function<void(const TablePerson&, const CAvact_Adv_Item&)>& show) const;

    std::optional<platform::IniPair> OriginSize() const { return m_OriginSize; }
    platform::IniRect CoreRect() const { return m_CoreRect; }
    const std::vector<std::unique_ptr<CAvact_Adv_Item>>& Items() const { return m_Items; }

private:
    void Add(const TablePerson& person, const std::string& path);
    bool FromList(uint32_t personId) const;
    CAvact_Adv_Item* ItemOf(uint32_t personId) const;

    std::string m_sHallFolder;
    std::string m_sAvatarFolder;
    std::string m_sConfigPath;
    bool m_bDefaultsRead = false;
    std::string m_sMale;
    std::string m_sFemale;
    std::optional<platform::IniPair> m_OriginSize;
    platform::IniRect m_CoreRect;
    std::vector<std::unique_ptr<CAvact_Adv_Item>> m_Items;
    std::vector<uint32_t> m_ListedPersons; // whose item came from an avatar list
};

// A picture item of a person with the catalogue's core rectangle.
CAvact_Adv_Item makePictureItem(uint32_t personId, const std::string& path,
                                const platform::IniRect& core);

} // namespace billiards::avatar
