#pragma once
// The person-list panel beside the desk, as the game manager sees it. It is
// optional: when the window side cannot make it, it is null and the game
// goes on without it.

namespace billiards {

class IPersonPicks;

class IPersonListPanel {
public:
    virtual ~IPersonListPanel() = default;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // How many head icons the list has loaded: the table takes every
    // person's head picture number modulo it (0: none loaded, kept as sent).
    virtual int HeadIconCount() const { return 0; }
    // Where the panel reports picks; null stops the reports.
    virtual void SetPicks(IPersonPicks* /*picks*/) {}
};

} // namespace billiards
