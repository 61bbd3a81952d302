#!/usr/bin/env python3
"""A screen reader's view of the desk over AT-SPI, for the process tests.

Listens on the accessibility bus of the session bus it is given
(DBUS_SESSION_BUS_ADDRESS) to the desk's announcements: each new line is a
child added to the desk's list (its name is the line, and stays), and the
desk's notification takes the line as its name and is shown. Once it heard
--lines lines, or --timeout seconds passed, it prints what it found, one
item a line, tab-separated:

  said<TAB>text       each line added to the list, in the order heard
  named<TAB>count     how often the notification's name changed
  shown<TAB>count     how often the notification was shown
  desk<TAB>role<TAB>name   the desk's own role and name
  listed<TAB>text     each line of the desk's list as it stands at the end

It says "listening" on its standard error once it listens. It exits 0 when it heard enough, 1 when it did not, 2 when AT-SPI is missing.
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
    named = [0]
    shown = [0]
    loop = GLib.MainLoop()

    def role_of(accessible):
        try:
            return accessible.get_role()
        except GLib.Error:
            return None

    def on_child_added(event):
        # The line comes with the event; its name never changes, unlike the
        # notification's, which may already say a later line when asked.
        if role_of(event.source) != Atspi.Role.LIST or event.any_data is None:
            return
        try:
            said.append(event.any_data.get_name())
        except GLib.Error:
            return
        print(f"heard\t{said[-1]}", file=sys.stderr, flush=True)
        if len(said) >= args.lines:
            loop.quit()

    def on_name(event):
        if role_of(event.source) == Atspi.Role.NOTIFICATION:
            named[0] += 1

    def on_showing(event):
        if event.detail1 == 1 and role_of(event.source) == Atspi.Role.NOTIFICATION:
            shown[0] += 1

    listeners = [
        ("object:children-changed:add", Atspi.EventListener.new(on_child_added)),
        ("object:property-change:accessible-name", Atspi.EventListener.new(on_name)),
        ("object:state-changed:showing", Atspi.EventListener.new(on_showing)),
    ]
    for kind, listener in listeners:
        listener.register(kind)
    # The registry knows of the listeners now: a program that comes up from
    # here on sends these events from the start.
    print("listening", file=sys.stderr, flush=True)
    GLib.timeout_add(int(args.timeout * 1000), loop.quit)
    loop.run()
    for kind, listener in listeners:
        listener.deregister(kind)

    for text in said:
        print(f"said\t{text}")
    print(f"named\t{named[0]}")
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
