#pragma once

#include <cstdint>

namespace billiards {

// Whom the player picks in the person list (menu, click, keyboard, double
// click): the play table keeps him as its selected person.
class IPersonPicks {
public:
    virtual void PickPerson(uint32_t personId) = 0;

protected:
    ~IPersonPicks() = default;
};

} // namespace billiards
