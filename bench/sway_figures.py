#!/usr/bin/env python3
"""Figures of the tray app as a Wayland client of a headless sway, beside the same app on a
private Xvfb, in one run:
- capture latency: from a `wl-copy` (on X11 an `xclip` copy) to the saved clip's log line,
  median of 20, with an empty history;
- the island: from running `snipwell island` to the island's first frame handed to the
  compositor (the first commit of a buffer on its layer surface, as the app's protocol log
  says, WAYLAND_DEBUG), for the first opening and the median of ten more; beside it the
  command's own run and what loading the program costs. The compositor shows the frame
  at its next refresh.
Prints figures; asserts nothing. Usage: bench/sway_figures.py BUILD_DIR (the release build).
sway refuses to run as root: as root, sway, its bus and the app run as nobody."""
import os, re, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import capture_figures as figures  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
snipwell = os.path.join(build, "src/app/snipwell")
figures.snipwell = snipwell
nobody = 65534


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


def wayland_stamp():
    """Now as libwayland's debug log writes it: the wall clock's microseconds modulo 2^32,
    in milliseconds."""
    return (time.time_ns() // 1000 % 2**32) / 1000


def since(start, stamp):
    return ((stamp - start) * 1000 % 2**32) / 1000


def first_frame(debug_log, offset, start):
    """In the app's protocol log from the offset on: milliseconds from start to the first
    commit of a buffer on the island's layer surface, or None."""
    with open(debug_log, "rb") as file:
        file.seek(offset)
        lines = file.read().decode(errors="replace").splitlines()
    surface = None
    attached = False
    for line in lines:
        match = re.match(r"\[\s*(\d+\.\d+)\]\s+-> (.*)", line)
        if not match:
            continue
        request = match.group(2)
        layer = re.search(r"get_layer_surface\(new id \S+, (wl_surface@\d+)", request)
        if layer:
            surface, attached = layer.group(1), False
        elif surface and request.startswith(surface + ".attach(wl_buffer@"):
            attached = True
        elif attached and request.startswith(surface + ".commit()"):
            return since(start, float(match.group(1)))
    return None


def island_figures(env, debug_log):
    """The island opened and closed by `snipwell island` eleven times: for each opening, the
    command's own run (to its exit, once delivered) and the time to the island's first frame
    handed to the compositor."""
    runs, frames = [], []
    for _ in range(11):
        offset = os.path.getsize(debug_log)
        start = wayland_stamp()
        asked = time.perf_counter()
        run(env, [snipwell, "island"], stdout=subprocess.DEVNULL)
        runs.append((time.perf_counter() - asked) * 1000)
        deadline = time.time() + 10
        while (frame := first_frame(debug_log, offset, start)) is None:
            if time.time() > deadline:
                sys.exit("the island did not show")
            time.sleep(0.01)
        frames.append(frame)
        time.sleep(0.5)
        # The same command closes it.
        run(env, [snipwell, "island"], stdout=subprocess.DEVNULL)
        time.sleep(0.5)
    return runs, frames


def program_start(env):
    """Milliseconds `snipwell --version` takes: loading the program, delivering nothing."""
    times = []
    for _ in range(10):
        began = time.perf_counter()
        run(env, [snipwell, "--version"], stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - began) * 1000)
    return times


def main():
    x11_processes, base = figures.x11_session()
    try:
        home, env = figures.private_home(base)
        app, log = figures.run_app(home, env)
        xclip_runs = []
        x11 = figures.capture_latencies(log, figures.xclip_copy(env), copier_runs=xclip_runs)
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
        # Copied by root where the bench runs as root, as xclip is on X11: no setpriv in between.
        wl_copy_runs = []
        sway = figures.capture_latencies(
            log, lambda text: subprocess.run(["wl-copy"], input=text, env=env, stdout=subprocess.DEVNULL, check=True),
            copier_runs=wl_copy_runs)
        app.terminate()
        app.wait()
        # Again with the protocol logged, which tells when the island's first frame went out.
        debug_log = os.path.join(runtime, "protocol.log")
        with open(debug_log, "w") as debug:
            app = subprocess.Popen(as_session_user([snipwell]), env=dict(env, WAYLAND_DEBUG="client"),
                                   stdout=subprocess.DEVNULL, stderr=debug)
        time.sleep(2)
        runs, frames = island_figures(env, debug_log)
        starts = program_start(env)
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
    # What the copying program itself takes is no part of the capture; the rest is.
    print(f"  of which the copying program's own run: xclip {figures.describe(xclip_runs)}; "
          f"wl-copy {figures.describe(wl_copy_runs)}")
    after_x11 = [total - own for total, own in zip(x11, xclip_runs)]
    after_sway = [total - own for total, own in zip(sway, wl_copy_runs)]
    print(f"  after the copier returned: X11 {figures.describe(after_x11)}; sway {figures.describe(after_sway)}")
    print(f"snipwell island to the island's first frame committed, sway: first opening {frames[0]:.1f} ms; "
          f"then {figures.describe(frames[1:])}")
    print(f"  of which the command's own run (start to exit, delivered): first {runs[0]:.1f} ms; "
          f"then {figures.describe(runs[1:])}")
    print(f"  snipwell --version, loading the program and nothing else: {figures.describe(starts)}")
    print("  the compositor shows a committed frame at its next refresh: up to 16.7 ms more at 60 Hz")

if __name__ == "__main__":
    main()
