#pragma once
// What a descriptor on a CEpollLoop hears: the events of its socket and, once
// asked for with Later(), a call after the current turn of the event loop.

#include <cstdint>

namespace platform {

class IEpollHandler {
public:
    virtual ~IEpollHandler() = default;
    // `gen` is the generation the socket was watched with: a handler that
    // replaces its socket passes a new one, and ignores events of the old.
    virtual void OnEpollEvents(uint32_t gen, uint32_t events) = 0;
    virtual void OnEpollLater() {}
};

} // namespace platform
