#pragma once
// The show board of a table as the game manager sees it: the avatar board
// control (Mivora.Board), created by class id in the table window, given the
// image folder its background comes from, and handed the avatars the table
// distributes; and beside it the windows the magic actions play in over the
// table area.

#include "billiards/table/IShowBoard.h"
#include "board/control/IBoard.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace platform {
class CComponentRegistry;
}

namespace billiards::magic {
class CMagicActionWindows;
}

namespace billiards::showboard {

class CMjShowBoardImp final : public IShowBoard {
public:
    // "CreateBoard 组件版本不符,请重新下载游戏"
    static QString WrongVersionText();

    // Makes the board as a child of `tableWindow` from the plugins of
    // `pluginPath` (empty: the registry's default path) and hands it
    // `imageFolder`. Without the board's library, or in another version,
    // shows wrongVersionText() and gives null.
    // The magic actions play over `tableArea` (may be null: no windows);
    // their dialogs' pictures are in `imageFolder`/skin.
    static std::unique_ptr<CMjShowBoardImp> Create(QWidget* tableWindow, QWidget* tableArea,
                                                   const QString& imageFolder,
                                                   QStringList pluginPath = {});
    ~CMjShowBoardImp() override;
    CMjShowBoardImp(const CMjShowBoardImp&) = delete;
    CMjShowBoardImp& operator=(const CMjShowBoardImp&) = delete;

    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    void SetShown(bool shown) override;
    void SetAvactItem(int16_t loc, const TablePerson* person,
                      const board::CAvact_Adv_Item* item) override;
    IMagicActions* MagicActions() override;

    QWidget* Control() const { return m_pControl; }
    board::IBoard* Board() const { return m_pControl ? m_pBoard : nullptr; }

private:
    CMjShowBoardImp(std::unique_ptr<platform::CComponentRegistry> registry, QWidget* control,
                    board::IBoard* board);
    // Puts the magic-action button into the board's corner for it.
    void PlaceMagicButton();

    std::unique_ptr<platform::CComponentRegistry> m_pRegistry; // keeps the library loaded
    QPointer<QWidget> m_pControl;                              // child of the table window
    board::IBoard* m_pBoard;
    std::unique_ptr<magic::CMagicActionWindows> m_pMagic;
    QPointer<QWidget> m_pMagicButton; // opens the action dialog, on the board's corner
    QRect m_Place;                    // the board's place in the table window
    bool m_bActive = false;           // shown by Activate
    bool m_bShown = true;             // its panel is unfolded
};

// The folder whose "image/avatar.png" is the board's background: the game
// directory when it has an image folder, else the resources beside the
// program ("<programDir>/../res").
QString boardImageFolder(const QString& gameDirectory, const QString& programDirectory);

} // namespace billiards::showboard
