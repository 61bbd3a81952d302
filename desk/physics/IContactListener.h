#pragma once
// What a collision pass of the physics world tells its caller, one call per
// contact point. Apart from the world so that the shot engine can listen
// without its header pulling in the engine behind the world.

namespace desk {

class IContactListener {
public:
    virtual void OnCushionContact(int ball) = 0;
    virtual void OnBallContact(int first, int second) = 0;

protected:
    ~IContactListener() = default;
};

} // namespace desk
