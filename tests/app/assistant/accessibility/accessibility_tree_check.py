#!/usr/bin/python3
"""Starts brivane with one document in its list and checks, over AT-SPI, what a screen reader is
told of the first four pages and of an alert: each page's step and title, roles and names of the
controls, the file table (its name, column headers and cells, the keyboard focus it takes and the
cell it focuses), the target folder's field, that no picture goes unnamed and no label is empty,
that no internal identifier is read anywhere, and that the keyboard rests on the drop area when
the last row is deleted. Pages are changed through the buttons' own AT-SPI actions, the target
folder through the folder panel. The tree of each page is written to the file given as second
argument.

Usage: accessibility_tree_check.py BRIVANE_BINARY DUMP_FILE
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

BRIVANE, DUMP = sys.argv[1], sys.argv[2]


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0):
    """(depth, role, name, text) of each showing node below node, depth first. A node that goes
    away while it is read (the page is changing) is left out with what lies below it."""
    if node is None or not showing(node):
        return
    try:
        role, name, count = node.getRoleName(), node.name, node.childCount
        text = ""
        try:
            t = node.queryText()
            text = t.getText(0, t.characterCount)
        except NotImplementedError:
            pass
    except GLib.GError:
        return
    yield depth, role, name, text, node
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except GLib.GError:
            return
        yield from walk(child, depth + 1)


def application(brivane, errors, timeout=90):
    """Brivane's node on the accessibility bus; a loaded machine may take a while to show it."""
    end = time.time() + timeout
    while time.time() < end and brivane.poll() is None:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Brivane":
                return app
        time.sleep(0.3)
    errors.seek(0)
    said = errors.read().decode(errors="replace")
    if brivane.poll() is not None:
        sys.exit(f"brivane ended with status {brivane.returncode} before it appeared on the "
                 f"accessibility bus; it said:\n{said}")
    sys.exit("brivane did not appear on the accessibility bus; it said:\n" + said)


def wait_for(app, role, name, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        for _, r, n, _, node in walk(app):
            if r == role and n == name:
                return node
        time.sleep(0.2)
    return None


failures = []
delete_key = 0xFFFF  # the X keysym of Delete


def expect(condition, what):
    if not condition:
        failures.append(what)


def page(app, title, out):
    out.write("==== " + title + "\n")
    nodes = list(walk(app))
    for depth, role, name, text, _ in nodes:
        if role in ("menu", "menu item", "separator", "popup menu"):
            continue
        out.write("  " * depth + f"{role} | {name!r}" + (f" | {text!r}" if text else "") + "\n")
    return [(role, name, text) for _, role, name, text, _ in nodes]


def until(condition, timeout=15):
    """Whether condition() comes true before the timeout, asked every tenth of a second."""
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def no_internal_names(nodes, where):
    for role, name, _ in nodes:
        expect("qvviewconfig" not in name, where + ": an internal name is read: " + name)


def nothing_unnamed(nodes, where):
    """No picture without a name, no label that says nothing."""
    for role, name, _ in nodes:
        expect(not (role in ("image", "label") and not name.strip()),
               where + ": a " + role + " without a name")


def tells_step(nodes, step, title, where):
    expect(("label", f"Step {step} of 5", "") in nodes, where + f": no step label Step {step} of 5")
    expect(("panel", f"Step {step} of 5: {title}", "") in nodes,
           where + f": the page is no panel named Step {step} of 5: {title}")


def focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def sensitive(node):
    return node is not None and node.getState().contains(pyatspi.STATE_SENSITIVE)


def window_with_role(app, role, timeout=15):
    """The first top-level node of the application with that role, once it shows."""
    end = time.time() + timeout
    while time.time() < end:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.getRoleName() == role and showing(window):
                return window
        time.sleep(0.2)
    return None


def choose_folder(app, folder):
    """Chooses the folder in the folder panel that Choose… opens, as a user typing its path."""
    press(app, "Choose…")
    panel = window_with_role(app, "dialog")
    expect(panel is not None, "page 3: Choose… opens no folder panel")
    if panel is None:
        return
    field = wait_for(panel, "text", "File name:")
    field.queryEditableText().setTextContents(folder)
    press(panel, "Open")


def press(app, name):
    button = wait_for(app, "push button", name)
    expect(button is not None, "no button " + name)
    if button is not None:
        button.queryAction().doAction(0)


def main():
    work = tempfile.mkdtemp()
    document = os.path.join(work, "Quarterly report.docx")
    with open(document, "wb") as f:
        f.write(b"PK")
    target = os.path.join(work, "converted")
    os.mkdir(target)
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_CACHE_HOME=os.path.join(work, "cache"))
    env.pop("QT_QPA_PLATFORMTHEME", None)
    errors = tempfile.TemporaryFile()
    brivane = subprocess.Popen([BRIVANE, "--convert-files", document], env=env,
                               stdout=subprocess.DEVNULL, stderr=errors)
    try:
        app = application(brivane, errors)
        os.makedirs(os.path.dirname(DUMP), exist_ok=True)
        with open(DUMP, "w") as out:
            # Qt's bridge gives a tree the role "tree"; rows, cells and selection come with it
            # through the table interface, as Orca reads a tree table.
            table = wait_for(app, "tree", "Files to convert")
            expect(table is not None, "page 1: the file list is no tree named Files to convert")
            nodes = page(app, "page 1: the file list", out)
            for cell in ("Quarterly report", "docx", "2 B"):
                expect(("table cell", cell, "") in nodes, "page 1: no cell " + cell)
            if table is not None:
                # The X server has no window manager to give the new window the keyboard: the
                # user clicks the window's step row, which takes no focus, so whatever the page
                # gave the focus to keeps it.
                x, y, w, _ = app.getChildAtIndex(0).queryComponent().getExtents(
                    pyatspi.DESKTOP_COORDS)
                pyatspi.Registry.generateMouseEvent(x + w // 2, y + 40, pyatspi.MOUSE_B1C)
                expect(until(lambda: table.getState().contains(pyatspi.STATE_FOCUSED)),
                       "page 1: the file list does not have the keyboard focus")
                t = table.queryTable()
                expect((t.nRows, t.nColumns) == (1, 3), "page 1: the table is not 1 x 3")
                headers = [t.getColumnHeader(c) for c in range(t.nColumns)]
                seen = [(h.getRoleName(), h.name) if h else None for h in headers]
                expect(seen == [("table column header", n) for n in ("Name", "Type", "Size")],
                       "page 1: the columns' headers are not Name, Type, Size: " + repr(seen))
                t.addRowSelection(0)
                expect(until(lambda: t.isRowSelected(0)), "page 1: the row cannot be selected")
                # The keyboard's row has the focused cell, which a screen reader reads.
                expect(until(lambda: focused(t.getAccessibleAt(0, 0))),
                       "page 1: the current row's cell is not focused")
            expect(("push button", "Next", "") in nodes, "page 1: no Next button")
            tells_step(nodes, 1, "Documents to convert", "page 1")
            nothing_unnamed(nodes, "page 1")
            no_internal_names(nodes, "page 1")

            press(app, "Next")
            wait_for(app, "check box", "PDF")
            nodes = page(app, "page 2: export formats", out)
            for title in ("Apple iWork format (Pages, Numbers, Keynote)",
                          "Microsoft Office format (Word, Excel, PowerPoint)", "PDF"):
                expect(("check box", title, "") in nodes, "page 2: no check box " + title)
            tells_step(nodes, 2, "Export formats", "page 2")
            nothing_unnamed(nodes, "page 2")
            no_internal_names(nodes, "page 2")

            press(app, "Next")
            wait_for(app, "check box", "Rebuild the folder structure of the sources")
            nodes = page(app, "page 3: target folder", out)
            for title in ("Rebuild the folder structure of the sources",
                          "Copy files that cannot be converted"):
                expect(("check box", title, "") in nodes, "page 3: no check box " + title)
            expect(any(r == "text" and n == "Target folder" for r, n, _ in nodes),
                   "page 3: the folder field is not named by its caption")
            for role, name, _ in nodes:
                expect(not name.endswith("_status") and name != "pathfield",
                       "page 3: an internal name is read: " + name)
            tells_step(nodes, 3, "Target folder", "page 3")
            nothing_unnamed(nodes, "page 3")
            no_internal_names(nodes, "page 3")

            choose_folder(app, target)
            expect(until(lambda: sensitive(wait_for(app, "push button", "Next"))),
                   "page 3: Next stays disabled after a folder was chosen")
            press(app, "Next")
            wait_for(app, "push button", "Go")
            nodes = page(app, "page 4: conversion", out)
            tells_step(nodes, 4, "Conversion", "page 4")
            expect(("image", "Documents turned into other formats", "") in nodes,
                   "page 4: the picture is not named")
            nothing_unnamed(nodes, "page 4")
            no_internal_names(nodes, "page 4")

            # A target folder gone by Go brings an alert; its icon is read as what it means.
            os.rmdir(target)
            press(app, "Go")
            alert = window_with_role(app, "alert")
            expect(alert is not None, "page 4: Go into a folder that has gone shows no alert")
            if alert is not None:
                nodes = page(alert, "alert: the target folder has gone", out)
                expect(("image", "Warning", "") in nodes, "alert: the icon is not named Warning")
                nothing_unnamed(nodes, "alert")
                press(alert, "Continue")
            wait_for(app, "panel", "Step 3 of 5: Target folder")

            # Back on page 1, deleting the last row leaves the keyboard on the drop area.
            # A button's action clicks it a moment later: each page is awaited before the next.
            press(app, "Back")
            wait_for(app, "panel", "Step 2 of 5: Export formats")
            press(app, "Back")
            table = wait_for(app, "tree", "Files to convert")
            expect(table is not None, "page 1: Back twice from page 3 does not show the file list")
            if table is None:
                page(app, "after Back twice", out)
            else:
                x, y, w, h = table.queryTable().getAccessibleAt(0, 0).queryComponent().getExtents(
                    pyatspi.DESKTOP_COORDS)
                pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_B1C)
                expect(until(lambda: focused(table)), "page 1: a click gives the table no focus")
                pyatspi.Registry.generateKeyboardEvent(delete_key, None, pyatspi.KEY_SYM)
                area = wait_for(app, "filler", "Drag files here!")
                expect(area is not None and until(lambda: focused(area)),
                       "page 1: the keyboard is not on the drop area after the last row went")
                page(app, "page 1: the last row deleted", out)
    finally:
        brivane.terminate()
        brivane.wait(timeout=20)
    for failure in failures:
        print("FAILED: " + failure)
    print("the tree is in " + DUMP)
    return 1 if failures else 0


sys.exit(main())
