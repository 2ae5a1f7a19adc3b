#!/usr/bin/env python3
"""Figures of the tray app's start on a private Xvfb: the time from starting the process to
the first copy captured, and the resident memory of the idle app after its windows were
opened once, with 0 and with 25,000 clips. Usage: bench/startup_figures.py BUILD_DIR (the
release build)."""
import os, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
snipwell = os.path.abspath(os.path.join(build, "src/app/snipwell"))
fill = os.path.abspath(os.path.join(build, "bench/fill_history"))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])


def log_text(home):
    path = os.path.join(home, ".local/state/Snipwell/Snipwell.log")
    return open(path, "rb").read() if os.path.exists(path) else b""


def copy(text, env):
    subprocess.Popen(["xclip", "-selection", "clipboard"], stdin=subprocess.PIPE, env=env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).communicate(text.encode())


def start_to_first_capture(home, env):
    """Copies a new text every 20 ms from the moment the process starts until one is saved."""
    started = time.monotonic()
    app = subprocess.Popen([snipwell], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    probe = 0
    while b"saved text" not in log_text(home):
        if time.monotonic() - started > 20:
            sys.exit("nothing was captured")
        probe += 1
        copy(f"probe {probe} {time.time()}", env)
        time.sleep(0.02)
    return app, (time.monotonic() - started) * 1000


def main():
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    display = ":" + xvfb.stdout.readline().decode().strip()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    base = dict(os.environ, DISPLAY=display,
                DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().decode().strip())
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=base, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        for clips in (0, 25000):
            times, memory = [], []
            for run in range(5):
                home = tempfile.mkdtemp()
                env = dict(base, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                           XDG_DATA_HOME=home + "/.local/share", XDG_STATE_HOME=home + "/.local/state")
                if clips:
                    subprocess.run([fill, home + "/.local/share/Snipwell", str(clips)], env=env, check=True)
                    # A retention limit that keeps them all, or the first copy trims the history.
                    os.makedirs(home + "/.config/Snipwell")
                    with open(home + "/.config/Snipwell/Snipwell.json", "w") as preferences:
                        preferences.write('{"retentionLimit": 25000}')
                app, elapsed = start_to_first_capture(home, env)
                times.append(elapsed)
                # The island opened once and closed, then a few seconds of idleness.
                for keys in ("ctrl+super+v", "Escape", "ctrl+super+l"):
                    time.sleep(0.5)
                    subprocess.run(["xdotool", "key", keys], env=env)
                time.sleep(3)
                memory.append(rss_kib(app.pid))
                app.terminate()
                app.wait()
                shutil.rmtree(home)
            print(f"{clips} clips: start to first capture median {statistics.median(times):.0f} ms "
                  f"(runs {', '.join(f'{t:.0f}' for t in times)}); idle resident memory after the "
                  f"windows opened once: median {statistics.median(memory) / 1024:.1f} MiB")
    finally:
        for process in (wm, bus, xvfb):
            process.terminate()


if __name__ == "__main__":
    main()
