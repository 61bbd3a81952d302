#pragma once
// The magic-action catalogue: every action of "config/actionconfig.ini" in
// file order, with its name, price, preview picture, movie and the size of
// the window it plays in. Read once at table start; items never change after.
//
//   [PUBLIC]  typecount=n               sections TYPE0 … TYPEn−1
//   [TYPEt]   itemcount=m               items 0 … m−1 of kind t
//             item<i>ID, item<i>name, item<i>price, item<i>preview,
//             item<i>swf (the movie), item<i>showsize ("w,h"; else 300 × 300)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace billiards::avatar {

struct CActionItem {
    static constexpr int32_t kDefaultShowSize = 300;

    int32_t m_nID = 0;    // the number sent with the action
    int16_t m_nKind = 0;  // the TYPE section it came from
    std::string m_sName;  // GBK
    std::string m_sPrice; // GBK, shown as it is
    std::string m_sPreviewPath;
    std::string m_sMoviePath;
    int32_t m_nShowWidth = kDefaultShowSize;
    int32_t m_nShowHeight = kDefaultShowSize;
};

class CAction_Manager {
public:
    // Sections and items beyond these are not read: the counts come from a
    // file, and a wrong one must not make the table build millions of items.
    static constexpr int kMaxTypes = 100;
    static constexpr int kMaxItemsPerType = 1000;

    // Reads the catalogue of the hall folder; a missing file leaves it empty.
    void Init(const std::string& hallFolder);

    // The first item of that kind and ID in file order, or null.
    const CActionItem* Find(int32_t kind, int32_t id) const;
    const std::vector<std::unique_ptr<CActionItem>>& Items() const { return m_Items; }
    const std::string& MovieFolder() const { return m_sMovieFolder; }

private:
    std::string m_sHallFolder;
    std::string m_sMovieFolder;
    std::string m_sPreviewFolder;
    std::vector<std::unique_ptr<CActionItem>> m_Items;
};

} // namespace billiards::avatar
