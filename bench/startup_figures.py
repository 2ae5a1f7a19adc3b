#!/usr/bin/env python3
"""Figures of the tray app's start, on a private Xvfb with openbox and a session bus: the time
from starting the process to its first copy saved, and to its tray icon asking the tray to
dock it, at 0, 25,000 and 100,000 clips (one in a hundred an image); then the resident memory
of the idle app, and again after the island and the Library were opened once.

This script is the clipboard's owner and the tray itself (through libX11), so no other
process competes with the app for the two cores: from the moment the app starts it offers a
new text every 5 ms until the app's log says it saved one, and it notes when the app's tray
icon asks to be docked.

Usage: bench/startup_figures.py [--island-keys] BUILD_DIR [OTHER_BUILD_DIR]
With --island-keys it measures instead, at 25,000 clips, the island's one-letter search end to
end: from the key sent through XTest to the island's rows changed on the screen.
Each BUILD_DIR is a release build; with two, their runs alternate within one sitting and the
figures are printed side by side (the first directory's fill_history fills the histories).
"""
import ctypes
import os
import select
import signal
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 5
SIZES = (0, 25000, 100000)
PROBE_INTERVAL = 0.005
GIVE_UP = 20.0

# --- a minimal X client: a clipboard owner and a system tray -------------------------------

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
Window = Atom = Time = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = Window
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, Time]
x11.XGetSelectionOwner.restype = Window
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, Atom]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 30, 31, 33
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", Time)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", Time)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Desk:
    """The clipboard's owner and the screen's system tray, on one X connection."""

    def __init__(self, display):
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            sys.exit("cannot open " + display)
        root = x11.XDefaultRootWindow(self.dpy)
        self.window = x11.XCreateSimpleWindow(self.dpy, root, 0, 0, 1, 1, 0, 0, 0)
        self.tray = x11.XCreateSimpleWindow(self.dpy, root, 0, 0, 1, 1, 0, 0, 0)
        atom = lambda name: x11.XInternAtom(self.dpy, name.encode(), 0)
        self.clipboard, self.targets = atom("CLIPBOARD"), atom("TARGETS")
        self.texts = {atom(name) for name in ("UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8",
                                              "text/plain")}
        self.atom_type, self.tray_opcode = atom("ATOM"), atom("_NET_SYSTEM_TRAY_OPCODE")
        x11.XSetSelectionOwner(self.dpy, atom("_NET_SYSTEM_TRAY_S0"), self.tray, 0)
        x11.XFlush(self.dpy)
        self.text = b""
        self.docked_at = None

    def offer(self, text):
        self.text = text.encode()
        x11.XSetSelectionOwner(self.dpy, self.clipboard, self.window, 0)
        x11.XFlush(self.dpy)

    def serve(self, timeout):
        """Answers what arrived within timeout seconds."""
        select.select([x11.XConnectionNumber(self.dpy)], [], [], timeout)
        event = (ctypes.c_long * 24)()
        while x11.XPending(self.dpy):
            x11.XNextEvent(self.dpy, event)
            kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
            if kind == SELECTION_REQUEST:
                self.answer(ctypes.cast(event, ctypes.POINTER(SelectionRequest)).contents)
            elif kind == CLIENT_MESSAGE:
                message = ctypes.cast(event, ctypes.POINTER(ClientMessage)).contents
                if message.message_type == self.tray_opcode and message.data[1] == 0 and self.docked_at is None:
                    self.docked_at = time.monotonic()

    def answer(self, request):
        reply = SelectionNotify(type=SELECTION_NOTIFY, requestor=request.requestor, selection=request.selection,
                                target=request.target, property=request.property, time=request.time)
        if request.target == self.targets:
            atoms = (Atom * (len(self.texts) + 1))(self.targets, *self.texts)
            x11.XChangeProperty(self.dpy, request.requestor, request.property, self.atom_type, 32, 0, atoms,
                                len(atoms))
        elif request.target in self.texts:
            x11.XChangeProperty(self.dpy, request.requestor, request.property, request.target, 8, 0, self.text,
                                len(self.text))
        else:
            reply.property = 0
        x11.XSendEvent(self.dpy, request.requestor, 0, 0, ctypes.byref(reply))
        x11.XFlush(self.dpy)

    def pixels(self, x, y, width, height):
        """The screen's rows there, each as bytes."""
        pointer = x11.XGetImage(self.dpy, x11.XDefaultRootWindow(self.dpy), x, y, width, height, 0xFFFFFFFF, Z_PIXMAP)
        image = ctypes.cast(pointer, ctypes.POINTER(XImage)).contents
        data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        image.destroy_image(pointer)
        return [data[row * image.bytes_per_line:(row + 1) * image.bytes_per_line] for row in range(height)]

    def key(self, name):
        code = x11.XKeysymToKeycode(self.dpy, x11.XStringToKeysym(name.encode()))
        xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        x11.XFlush(self.dpy)

    def forget_tray(self):
        self.docked_at = None

    def close(self):
        x11.XCloseDisplay(self.dpy)


# --- the runs ------------------------------------------------------------------------------

def cpu_ms(pid):
    """CPU time of all the process's threads so far."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass  # a thread that just ended
    return total / 1e6


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024


def fill(build, folder, clips):
    subprocess.run([os.path.join(build, "bench/fill_history"), folder, str(clips), "--images"], check=True)


class Session:
    """A copy of the history in a new home, with its own session bus, for one start."""

    def __init__(self, template, base):
        self.home = tempfile.mkdtemp()
        data = self.home + "/.local/share/Snipwell"
        os.makedirs(os.path.dirname(data))
        shutil.copytree(template, data)
        os.makedirs(self.home + "/.config/Snipwell")
        # A retention limit that keeps them all, or the first copy trims the history.
        with open(self.home + "/.config/Snipwell/Snipwell.json", "w") as preferences:
            preferences.write('{"retentionLimit": 100000}')
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        home = self.home
        self.env = dict(base, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
                        XDG_STATE_HOME=home + "/.local/state",
                        DBUS_SESSION_BUS_ADDRESS=self.bus.stdout.readline().decode().strip())
        self.log = home + "/.local/state/Snipwell/Snipwell.log"
        self.app = None

    def start_until_saved(self, build, desk):
        """Starts the app, offering new texts until it saves one: ms from the start to the save,
        and the app's CPU time by then; the same for the tray's dock request (None when none)."""
        desk.forget_tray()
        desk.serve(0)
        started = time.monotonic()
        self.started = started
        self.app = subprocess.Popen([os.path.join(build, "src/app/snipwell")], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        probe, next_probe, docked = 0, started, None
        while True:
            now = time.monotonic()
            if now - started > GIVE_UP:
                sys.exit("nothing was captured in %.0f s" % GIVE_UP)
            if now >= next_probe:
                probe += 1
                desk.offer(f"probe {probe} of this start")
                next_probe += PROBE_INTERVAL
            desk.serve(0.001)
            if desk.docked_at and not docked:
                docked = (desk.docked_at - started) * 1000, cpu_ms(self.app.pid)
            if os.path.exists(self.log) and b" saved text" in open(self.log, "rb").read():
                return ((time.monotonic() - started) * 1000, cpu_ms(self.app.pid)), docked

    def keys(self, keys, desk):
        subprocess.run(["xdotool", "key", keys], env=self.env)
        for _ in range(50):
            desk.serve(0.01)

    def end(self, desk):
        if self.app:
            self.app.terminate()
            # The app may read the clipboard as it quits: the owner goes on answering.
            deadline = time.monotonic() + 2
            while self.app.poll() is None and time.monotonic() < deadline:
                desk.serve(0.01)
            if self.app.poll() is None:
                print(f"  ({os.path.relpath(self.app.args[0])} did not quit on SIGTERM within 2 s: killed)",
                      flush=True)
                self.app.kill()
                self.app.wait()
        self.bus.terminate()
        self.bus.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def one_start(build, template, desk, base):
    """(ms to the first save, its CPU ms, ms to the dock request, its CPU ms, MiB idle, MiB
    after the windows)."""
    session = Session(template, base)
    try:
        saved, docked = session.start_until_saved(build, desk)
        while not docked and time.monotonic() - session.started < GIVE_UP:
            desk.serve(0.01)
            if desk.docked_at:
                docked = (desk.docked_at - session.started) * 1000, cpu_ms(session.app.pid)
        docked = docked or (float("nan"), float("nan"))
        for _ in range(100):
            desk.serve(0.01)  # answers the app's reads of the last probes
        idle = rss_mib(session.app.pid)
        # The island opened and closed, then the Library.
        for keys in ("ctrl+super+v", "Escape", "ctrl+super+l"):
            session.keys(keys, desk)
        return saved[0], saved[1], docked[0], docked[1], idle, rss_mib(session.app.pid)
    finally:
        session.end(desk)


ISLAND = (1280 - 628) // 2, 0, 628, 372  # where the open island is drawn on the 1280-pixel screen


def island_keystrokes(build, template, desk, base, rounds=20):
    """ms from the XTest key event of one letter to the island's rows changed on the screen."""
    session = Session(template, base)
    try:
        session.start_until_saved(build, desk)
        for _ in range(100):
            desk.serve(0.01)
        session.keys("ctrl+super+v", desk)
        # Rows that change on their own (the text cursor blinking) are not looked at.
        quiet = desk.pixels(*ISLAND)
        blinking = set()
        for _ in range(30):
            desk.serve(0.05)
            blinking |= {row for row, line in enumerate(desk.pixels(*ISLAND)) if line != quiet[row]}
        watched = [row for row in range(ISLAND[3]) if row not in blinking]
        rows = lambda: [line for row, line in enumerate(desk.pixels(*ISLAND)) if row in watched]
        times = []
        for _ in range(rounds):
            before = rows()
            started = time.monotonic()
            desk.key("t")
            while rows() == before:
                if time.monotonic() - started > 5:
                    sys.exit("the island did not change after a key")
            times.append((time.monotonic() - started) * 1000)
            desk.serve(0.3)
            desk.key("BackSpace")
            desk.serve(0.3)
        # How finely the screen is looked at: one reading of the watched rows.
        started = time.monotonic()
        for _ in range(20):
            rows()
        return times, (time.monotonic() - started) * 1000 / 20
    finally:
        session.end(desk)


def summary(values):
    return f"{statistics.median(values):7.1f}"


def main():
    island = "--island-keys" in sys.argv
    builds = [os.path.abspath(path) for path in sys.argv[1:] if path != "--island-keys"] or ["build/release"]
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = ":" + xvfb.stdout.readline().decode().strip()
    base = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    base.pop("WAYLAND_DISPLAY", None)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=base, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    desk = Desk(display)
    scratch = tempfile.mkdtemp()
    try:
        if island:
            template = os.path.join(scratch, "island")
            os.makedirs(template)
            fill(builds[0], template, 25000)
            print("25000 clips: the island's one-letter search, XTest key to the rows changed on the screen (ms)")
            for build in builds:
                times, resolution = island_keystrokes(build, template, desk, base)
                times.sort()
                print(f"{os.path.relpath(build)[-28:]:<28} median {statistics.median(times):6.1f}  "
                      f"p90 {times[len(times) * 9 // 10]:6.1f}  min {times[0]:6.1f}  (screen read every "
                      f"{resolution:.1f} ms)", flush=True)
            return
        print(f"{RUNS} starts per size and build, alternating; medians. Wall: ms from the start; CPU: the "
              f"app's CPU ms by then (all threads)")
        print(f"{'clips':>7} {'build':<28} {'save wall':>9} {'save CPU':>9} {'tray wall':>9} {'tray CPU':>9} "
              f"{'idle MiB':>8} {'windows MiB':>11}")
        for clips in SIZES:
            template = os.path.join(scratch, str(clips))
            os.makedirs(template)
            fill(builds[0], template, clips)
            results = {build: [] for build in builds}
            for _ in range(RUNS):
                for build in builds:
                    results[build].append(one_start(build, template, desk, base))
            for build in builds:
                runs = results[build]
                columns = [summary([run[i] for run in runs]) for i in range(6)]
                label = os.path.relpath(build)[-28:]
                print(f"{clips:>7} {label:<28} {columns[0]:>9} {columns[1]:>9} {columns[2]:>9} {columns[3]:>9} "
                      f"{columns[4]:>8} {columns[5]:>11}   save CPU: {', '.join(f'{run[1]:.0f}' for run in runs)}",
                      flush=True)
            shutil.rmtree(template)
    finally:
        desk.close()
        shutil.rmtree(scratch, ignore_errors=True)
        for process in (wm, xvfb):
            process.terminate()


if __name__ == "__main__":
    # Ended from outside, it still takes its X server and window manager down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended"))
    main()
