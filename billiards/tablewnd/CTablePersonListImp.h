#pragma once
// The person list as the game manager sees it: configures the hosted
// person-list control from the picture pack's show elements and the skin,
// fills it at table start (columns, the persons with their level names, the
// own person), and answers what the player does in it: the person
// information menu on the right button, the nickname handed to the chat on
// a double click, and whom the player picked handed to the play table.

#include "billiards/table/IPersonListPanel.h"
#include "billiards/table/IPersonPicks.h"
#include "billiards/tablewnd/PersonListShowElements.h"

#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
struct TablePerson;

namespace billiards {
struct CTableSettings;
}
namespace platform {
class CResourcePack;
}

namespace billiards::tablewnd {

class CChatPanel;
class CPersonListView;

class CTablePersonListImp final : public IPersonListPanel {
public:
    struct Setup {
        const platform::CResourcePack* pictures = nullptr; // the picture pack
        const platform::CResourcePack* skin = nullptr;     // the table's skin values
        CTableSettings* settings = nullptr;
        CChatPanel* chat = nullptr; // takes a double-clicked nickname; may be null
    };
    // Shows the menu (by default at the mouse).
    using MenuShower = std::function<void(QMenu& menu)>;

    // A skin value is read as text into a buffer of this many bytes.
    static constexpr std::size_t kSkinValueBuffer = 10;
    static constexpr int kListColourValue = 103;
    static constexpr int kHeaderTextValue = 137;
    static constexpr int kFillMode = 5;
    static constexpr int kMenuItemHeight = 20;

    // Configures the control at once; `view` must have one.
    CTablePersonListImp(CPersonListView& view, Setup setup);
    ~CTablePersonListImp() override;

    // Fills the list (on the first call), shows it and has it redraw.
    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    int HeadIconCount() const override { return m_nHeadIcons; }
    void SetPicks(IPersonPicks* picks) override { m_pPicks = picks; }

    void SetMenuShower(MenuShower shower) { m_MenuShower = std::move(shower); }

    // The person information menu: the lines as plain text, 20 pixels each,
    // on `background` (the green of the skin when null).
    static std::unique_ptr<QMenu> BuildInfoMenu(const TablePerson& person, const QImage& background,
                                                QWidget* parent);

private:
    void Initialise();
    void Fill();
    void OnEvent(int event, const TablePerson& person);
    int SkinValue(int id) const;

    QPointer<CPersonListView> m_pView;
    Setup m_Setup;
    PersonListShowElements m_Elements;
    MenuShower m_MenuShower;
    IPersonPicks* m_pPicks = nullptr;
    bool m_bFilled = false;
    int m_nHeadIcons = 0;
};

} // namespace billiards::tablewnd
