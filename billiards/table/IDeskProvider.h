#pragma once
// How the table gets its desk: the window side makes a host for it in the
// table window and creates the desk control there by class id through the
// component registry; tests hand out a recording desk. The table talks to
// the desk only through desk::IDesk and gets its events by advising itself
// on it (IDesk::Advise).

#include "desk/control/IDesk.h"

#include <QUuid>

namespace billiards {

class IDeskProvider {
public:
    virtual ~IDeskProvider() = default;

    // Whether the type library `libId` is registered in version major.minor
    // (or a compatible newer minor).
    virtual bool HasTypeLibrary(const QUuid& libId, int major, int minor) = 0;
    // Creates the host (with its setup button) and in it the control of
    // `classId` named `windowName`; its IDesk, or null when either cannot be
    // made. The provider owns the control; the pointer stays valid until the
    // provider goes.
    virtual desk::IDesk* CreateDesk(const QUuid& classId, const char* windowName) = 0;

    // Places the host in the table window.
    virtual void MoveHost(int x, int y, int width, int height) = 0;
    // Places the desk inside the host (left, top, right, bottom).
    virtual void MoveDesk(int left, int top, int right, int bottom) = 0;
    // Places the setup button at the host's top right; false when the button
    // has no image (then nothing moves).
    virtual bool PlaceSetupButton(int hostWidth) = 0;
    // Shows and enables the setup button with its skin.
    virtual void ShowSetupButton() = 0;
    // The program directory handed to the desk (SetResourceDir).
    virtual std::string ResourceDir() const = 0;
};

} // namespace billiards
