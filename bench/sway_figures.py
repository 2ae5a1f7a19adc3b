#!/usr/bin/env python3
"""Figures of the tray app as a Wayland client of a headless sway, beside the same app on a
private Xvfb, in one run:
- capture latency: from a `wl-copy` (on X11 an `xclip` copy) to the saved clip's log line,
  median of 20, with an empty history;
- the island: from running `snipwell island` to the first screenshot (grim, of the top
  centre) that shows the island, for the first opening and the median of ten more. A grim
  shot takes a few milliseconds, so each figure is given as the time the showing shot
  started (the island was not on screen before it began) and ended.
Prints figures; asserts nothing. Usage: bench/sway_figures.py BUILD_DIR (the release build).
sway refuses to run as root: as root, sway, its bus and the app run as nobody."""
import os, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import capture_figures as figures  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
snipwell = os.path.join(build, "src/app/snipwell")
figures.snipwell = snipwell
nobody = 65534
# Where the island hangs on a 1280 x 720 output: the top centre.
island_area = "340,0 600x120"


def as_session_user(command):
    if os.geteuid() != 0:
        return command
    return ["setpriv", f"--reuid={nobody}", f"--regid={nobody}", "--clear-groups", "--"] + command


def give_to_session_user(path):
    if os.geteuid() == 0:
        os.chown(path, nobody, nobody)


def sway_session(home):
    """A headless sway (no XWayland) with its own bus: the processes to stop and the
    environment of its programs."""
    runtime = tempfile.mkdtemp()
    for folder in (runtime, home):
        give_to_session_user(folder)
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8", "HOME": home, "XDG_RUNTIME_DIR": runtime,
           "XDG_CONFIG_HOME": f"{home}/.config", "XDG_DATA_HOME": f"{home}/.local/share",
           "XDG_STATE_HOME": f"{home}/.local/state", "XDG_CACHE_HOME": f"{home}/.cache"}
    config = os.path.join(home, "sway.conf")
    with open(config, "w") as file:
        file.write("xwayland disable\noutput HEADLESS-1 resolution 1280x720 background #5e5c64 solid_color\n")
    bus = figures.start(as_session_user(["dbus-daemon", "--session", "--nofork",
                                         f"--address=unix:path={runtime}/bus", "--print-address=1"]), env=env)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    sway_env = dict(env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                    WLR_HEADLESS_OUTPUTS="1")
    sway = subprocess.Popen(as_session_user(["sway", "-c", config]), env=sway_env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while True:
        names = os.listdir(runtime)
        displays = [name for name in names if name.startswith("wayland-") and not name.endswith(".lock")]
        sockets = [name for name in names if name.startswith("sway-ipc.")]
        if displays and sockets:
            break
        if time.time() > deadline or sway.poll() is not None:
            sys.exit("sway did not start")
        time.sleep(0.05)
    env["WAYLAND_DISPLAY"] = displays[0]
    env["SWAYSOCK"] = os.path.join(runtime, sockets[0])
    return [sway, bus], env, runtime


def run(env, command, **kw):
    return subprocess.run(as_session_user(command), env=env, check=True, **kw)


def grab(env):
    return run(env, ["grim", "-g", island_area, "-t", "ppm", "-"], stdout=subprocess.PIPE).stdout


def island_on_screen(env, empty):
    """Runs `snipwell island` and grabs the top centre until it differs from the empty one:
    milliseconds to the start and to the end of the grab that showed it."""
    asked = time.perf_counter()
    command = subprocess.Popen(as_session_user([snipwell, "island"]), env=env, stdout=subprocess.DEVNULL)
    while True:
        started = time.perf_counter()
        shot = grab(env)
        ended = time.perf_counter()
        if shot != empty:
            break
        if ended - asked > 10:
            sys.exit("the island did not show")
    command.wait()
    return (started - asked) * 1000, (ended - asked) * 1000


def island_figures(env):
    empty = grab(env)
    grabs = []
    for _ in range(10):
        began = time.perf_counter()
        grab(env)
        grabs.append((time.perf_counter() - began) * 1000)
    openings = []
    for _ in range(11):
        openings.append(island_on_screen(env, empty))
        # The same command closes it; the next opening starts from the empty top centre.
        run(env, [snipwell, "island"], stdout=subprocess.DEVNULL)
        deadline = time.time() + 5
        while grab(env) != empty:
            if time.time() > deadline:
                sys.exit("the island did not close")
            time.sleep(0.02)
        time.sleep(0.3)
    return openings, grabs


def main():
    x11_processes, base = figures.x11_session()
    try:
        home, env = figures.private_home(base)
        app, log = figures.run_app(home, env)
        x11 = figures.capture_latencies(log, figures.xclip_copy(env))
        app.terminate()
        app.wait()
        shutil.rmtree(home)
    finally:
        for process in x11_processes:
            process.terminate()

    home = tempfile.mkdtemp()
    processes, env, runtime = sway_session(home)
    try:
        app, log = figures.run_app(home, env, as_session_user([snipwell]))
        time.sleep(1)
        sway = figures.capture_latencies(
            log, lambda text: run(env, ["wl-copy"], input=text, stdout=subprocess.DEVNULL))
        openings, grabs = island_figures(env)
        app.terminate()
        app.wait()
    finally:
        for process in processes:
            process.terminate()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)

    print(f"capture latency, X11 (xclip):  {figures.describe(x11)}")
    print(f"capture latency, sway (wl-copy): {figures.describe(sway)}; "
          f"{statistics.median(sway) / statistics.median(x11):.2f}x the X11 median")
    first, rest = openings[0], openings[1:]
    print(f"snipwell island to the island on screen, sway: first {first[0]:.1f}-{first[1]:.1f} ms; "
          f"then median {statistics.median(o[0] for o in rest):.1f}-{statistics.median(o[1] for o in rest):.1f} ms "
          f"(max {max(o[1] for o in rest):.1f}, n={len(rest)}); one grab of the area takes "
          f"{statistics.median(grabs):.1f} ms")


if __name__ == "__main__":
    main()
