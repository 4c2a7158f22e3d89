#!/usr/bin/python3
"""What the drill's window shows of 書き取り, read through its accessibility interface (AT-SPI).

Usage: practice_texts.py [--choose MENU_ITEM | --sentence]
Prints answer=, level=, entry= (the answer field 答え), mark= (判定) and score= (成績) lines for
the window titled 早口音声体験; with --choose, first chooses that item of the menu 練習 as
assistive technology does; with --sentence, prints only sentence=, what a screen reader says for
文を表示's line (empty where nothing is shown). Exits 1 when there is no such window or menu
item.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from window_texts import controls, text_of, window  # noqa: E402


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        yield child
        if child.get_role() != Atspi.Role.TABLE:
            yield from descendants(child)


def choose(frame, name):
    for node in descendants(frame):
        if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM) and \
                node.get_name().split("\t")[0] == name:
            Atspi.Action.do_action(node, 0)
            return True
    return False


def main(argv):
    frame = window()
    if frame is None:
        print("no window", file=sys.stderr)
        return 1
    if len(argv) == 2 and argv[0] == "--choose" and not choose(frame, argv[1]):
        print(f"no menu item {argv[1]}", file=sys.stderr)
        return 1
    found = list(controls(frame))
    labels = {c.get_name(): c for c in found if c.get_role() == Atspi.Role.LABEL}
    if argv == ["--sentence"]:
        # The one label besides the answer and level lines that has something to say.
        sentence = next((t for t in labels if t and not t.startswith(("番号は", "★", "話速"))
                         and t not in ("判定", "成績")), "")
        print(f"sentence={sentence}")
        return 0
    named = {c.get_name(): c for c in found}
    answer = next((t for t in labels if t.startswith("番号は")), "")
    level = next((t for t in labels if t.startswith("★") or t.startswith("話速")), "")
    entry = text_of(named["答え"]) if "答え" in named else ""
    # A label is read by its name; these two are named for what they are, and say what they show
    # in their description.
    mark = named["判定"].get_description() if "判定" in named else ""
    score = named["成績"].get_description() if "成績" in named else ""
    print(f"answer={answer}\nlevel={level}\nentry={entry}\nmark={mark}\nscore={score}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
