#pragma once

namespace platform {

// What a CDeadlineQueue entry calls when it falls due.
class IDeadlineTarget {
public:
    virtual ~IDeadlineTarget() = default;
    virtual void OnDeadline(int id) = 0;
};

} // namespace platform
