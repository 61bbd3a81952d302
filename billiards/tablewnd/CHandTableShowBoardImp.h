#pragma once
// The show board of a reviewed hand as the game manager sees it: the review
// board control, created by class id in the table window and placed where
// the manager asks. It lists the reviewed hand's steps: the title in row 0,
// then as many steps as fit, scrolled so that the cursor's row stays in
// sight, the current one marked; a click on a row picks its step.

#include "billiards/table/IReviewListing.h"
#include "billiards/table/IShowBoard.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace components::reviewboard {
class IGameShowBoard;
}
namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CHandTableShowBoardImp final : public QObject, public IShowBoard, public IReviewListing {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    // The board's rows from this one on hold the steps.
    static constexpr int kFirstStepRow = 1;

    // The board as a child of `window`; null when it cannot be made or is
    // no show board.
    static std::unique_ptr<CHandTableShowBoardImp> Create(platform::CComponentRegistry& registry,
                                                          QWidget* window);
    ~CHandTableShowBoardImp() override;

    void Activate() override;
    void Resize(int x, int y, int width, int height) override;
    void SetShown(bool shown) override;
    // A reviewed hand shows nobody's avatar.
    void SetAvactItem(int16_t, const TablePerson*, const board::CAvact_Adv_Item*) override {}
    IReviewListing* ReviewListing() override { return this; }

    void ShowListing(const std::string& title, const std::vector<std::string>& rows,
                     int current) override;
    // Called with the step picked by a click: 0 for the title (the rack),
    // k for the k-th listed step.
    void OnStepPicked(std::function<void(int step)> picked) { m_picked = std::move(picked); }

    components::reviewboard::IGameShowBoard* Board() const;
    QWidget* Control() const { return m_pControl; }
    // The first step in sight (0-based) and how many fit.
    int FirstShown() const { return m_nFirst; }
    int RowsInSight() const;

private slots:
    void RowClicked(int row);

private:
    CHandTableShowBoardImp(QWidget* control, components::reviewboard::IGameShowBoard* board);
    void Fill();

    QPointer<QWidget> m_pControl;
    bool m_bActive = false; // shown by Activate
    bool m_bShown = true;   // its panel is unfolded
    components::reviewboard::IGameShowBoard* m_pBoard;
    std::function<void(int)> m_picked;
    std::string m_sTitle;
    std::vector<std::string> m_rows;
    int m_nCurrent = -1;
    int m_nFirst = 0;
    int m_nFilledRows = 0; // rows written last time, emptied when fewer are
};

} // namespace billiards::tablewnd
