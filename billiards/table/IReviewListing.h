#pragma once
// Where a reviewed game's list of steps is shown: the review board in the
// table window, a recording double in tests.

#include <string>
#include <vector>

namespace billiards {

class IReviewListing {
public:
    // The hand's title (GBK), one row per step of the hand (GBK) and the
    // index of the row the cursor is on (−1 at the rack, before any step).
    virtual void ShowListing(const std::string& title, const std::vector<std::string>& rows,
                             int current) = 0;

protected:
    ~IReviewListing() = default;
};

} // namespace billiards
