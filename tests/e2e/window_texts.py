#!/usr/bin/python3
"""What the drill's window shows, read through its accessibility interface (AT-SPI).

Usage: window_texts.py [--press BUTTON_TEXT]
Prints answer=, level=, path=, position= and descriptions= (the grid's first three) lines for the first window titled 早口音声体験 on
the session's accessibility bus; with --press, first presses the button with that text as
assistive technology does. Exits 1 when there is no such window or button.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "早口音声体験"


def window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        for j in range(application.get_child_count()):
            frame = application.get_child_at_index(j)
            if frame.get_role() == Atspi.Role.FRAME and frame.get_name() == TITLE:
                return frame
    return None


def controls(node):
    """The window's controls in order; the grid's thousands of cells and the menus are not
    entered."""
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        yield child
        if child.get_role() not in (Atspi.Role.TABLE, Atspi.Role.MENU_BAR):
            yield from controls(child)


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def main(argv):
    frame = window()
    if frame is None:
        print(f"no window {TITLE}", file=sys.stderr)
        return 1
    found = list(controls(frame))
    if len(argv) == 2 and argv[0] == "--press":
        buttons = [c for c in found if c.get_role() == Atspi.Role.PUSH_BUTTON and c.get_name() == argv[1]]
        if not buttons:
            print(f"no button {argv[1]}", file=sys.stderr)
            return 1
        Atspi.Action.do_action(buttons[0], 0)
    grid = next(c for c in found if c.get_role() == Atspi.Role.TABLE)
    descriptions = [Atspi.Table.get_accessible_at(grid, row, 2).get_name() for row in range(3)]
    labels = [c.get_name() for c in found if c.get_role() == Atspi.Role.LABEL]
    # The answer line is the label that starts 番号は; the level (or rate) line is the other.
    answer = next((t for t in labels if t.startswith("番号は")), "")
    level = next((t for t in labels if not t.startswith("番号は")), "")
    path = next((text_of(c) for c in found if c.get_role() == Atspi.Role.TEXT), "")
    slider = next((c for c in found if c.get_role() == Atspi.Role.SLIDER), None)
    position = int(Atspi.Value.get_current_value(slider)) if slider else ""
    print(f"answer={answer}\nlevel={level}\npath={path}\nposition={position}")
    print("descriptions=" + "|".join(descriptions))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
