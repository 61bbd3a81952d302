#!/usr/bin/env python3
"""A screen reader's view of the desk over AT-SPI, for the process tests.

Listens on the accessibility bus of the session bus it is given
(DBUS_SESSION_BUS_ADDRESS) for the names the desk's notification takes,
and once it has heard --lines of them, or --timeout seconds passed, prints
what it found, one item a line, tab-separated:

  said<TAB>text      each name the notification took, in the order heard
  shown<TAB>count    how often the notification was shown
  desk<TAB>role<TAB>name   the desk's own role and name
  listed<TAB>text    each line of the desk's list of announcements

It exits 0 when it heard enough, 1 when it did not, 2 when AT-SPI is missing.
"""

import argparse
import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"error\tno AT-SPI for Python: {error}")
    sys.exit(2)


def find_desk(node, depth=0):
    """The desk: the object with a notification among its children."""
    if node is None or depth > 40:
        return None
    try:
        count = node.get_child_count()
    except GLib.Error:
        return None
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is None:
            continue
        try:
            if child.get_role() == Atspi.Role.NOTIFICATION:
                return node
        except GLib.Error:
            continue
        found = find_desk(child, depth + 1)
        if found is not None:
            return found
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lines", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()

    Atspi.init()
    said = []
    loop = GLib.MainLoop()

    shown = [0]

    def is_notification(event):
        try:
            return event.source.get_role() == Atspi.Role.NOTIFICATION
        except GLib.Error:
            return False

    def on_name(event):
        if not is_notification(event):
            return
        # The event carries the name it changed to: asked for now, the name
        # may already be that of a later line.
        said.append(str(event.any_data))
        print(f"heard\t{said[-1]}", file=sys.stderr, flush=True)
        if len(said) >= args.lines:
            loop.quit()

    def on_showing(event):
        if event.detail1 == 1 and is_notification(event):
            shown[0] += 1

    names = Atspi.EventListener.new(on_name)
    names.register("object:property-change:accessible-name")
    showing = Atspi.EventListener.new(on_showing)
    showing.register("object:state-changed:showing")
    GLib.timeout_add(int(args.timeout * 1000), loop.quit)
    loop.run()
    names.deregister("object:property-change:accessible-name")
    showing.deregister("object:state-changed:showing")

    for text in said:
        print(f"said\t{text}")
    print(f"shown\t{shown[0]}")
    desk = find_desk(Atspi.get_desktop(0))
    if desk is not None:
        print(f"desk\t{desk.get_role_name()}\t{desk.get_name()}")
        for i in range(desk.get_child_count()):
            child = desk.get_child_at_index(i)
            if child is not None and child.get_role() == Atspi.Role.LIST:
                for k in range(child.get_child_count()):
                    print(f"listed\t{child.get_child_at_index(k).get_name()}")
    sys.stdout.flush()
    return 0 if len(said) >= args.lines else 1


if __name__ == "__main__":
    sys.exit(main())
