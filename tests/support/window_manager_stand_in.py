#!/usr/bin/env python3
"""What a window manager does for the window tests, which run without one.

  window_manager_stand_in.py hold-atoms      makes the window-manager atoms (WM_PROTOCOLS, ...) exist
                                             and keeps them until standard input closes; prints
                                             "ready" once they exist
  window_manager_stand_in.py close WINDOW    asks the window (decimal id) to close, as the close box
                                             of a window manager does: a WM_DELETE_WINDOW message

JUCE looks the atoms up only if they exist when it connects, and a bare X server has them only while
some client made them, so the test keeps them for its whole run.
"""
import sys

from Xlib import X, display
from Xlib.protocol import event

WINDOW_MANAGER_ATOMS = ["WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE"]


def hold_atoms(connection):
    for name in WINDOW_MANAGER_ATOMS:
        connection.intern_atom(name)
    connection.sync()
    print("ready", flush=True)
    sys.stdin.read()


def close(connection, window_id):
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    connection.flush()


def main():
    connection = display.Display()
    if sys.argv[1] == "hold-atoms":
        hold_atoms(connection)
    else:
        close(connection, int(sys.argv[2]))


if __name__ == "__main__":
    main()
