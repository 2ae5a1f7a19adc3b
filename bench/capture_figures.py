#!/usr/bin/env python3
"""Figures of the tray app on a private Xvfb: capture latency from an xclip copy to the
saved clip's log line (median of 20), idle CPU over 60 s, and resident memory with 0 and
with 25,000 clips. Usage: bench/capture_figures.py BUILD_DIR (the release build)."""
import os, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
snipwell = os.path.join(build, "src/app/snipwell")
fill = os.path.join(build, "bench/fill_history")


def start(cmd, env=None, **kw):
    return subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw)


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_app(home, env, command=None):
    app = start(command or [snipwell], env=env)
    log = os.path.join(home, ".local/state/Snipwell/Snipwell.log")
    deadline = time.time() + 10
    while not (os.path.exists(log) and b"---- Snipwell" in open(log, "rb").read()):
        if time.time() > deadline:
            sys.exit("the app did not start")
        time.sleep(0.05)
    return app, log


def capture_latencies(log, copy, copies=20, copier_runs=None):
    """Milliseconds from each copy (copy(text) runs the copying program) to the saved clip's
    log line; with a list for copier_runs, the copying program's own runs go there."""
    latencies = []
    for i in range(copies):
        before = open(log, "rb").read().count(b" saved ")
        copied = time.perf_counter()
        copy(f"copy {i} at {time.time()}".encode())
        if copier_runs is not None:
            copier_runs.append((time.perf_counter() - copied) * 1000)
        while open(log, "rb").read().count(b" saved ") == before:
            time.sleep(0.0005)
        latencies.append((time.perf_counter() - copied) * 1000)
        time.sleep(0.2)
    return latencies


def describe(latencies):
    return (f"median {statistics.median(latencies):.1f} ms (min {min(latencies):.1f}, "
            f"max {max(latencies):.1f}, n={len(latencies)})")


def x11_session():
    """A private Xvfb with a window manager and a session bus: the processes to stop and the
    environment of its programs."""
    xvfb = start(["Xvfb", "-displayfd", "1", "-nolisten", "tcp"])
    display = ":" + xvfb.stdout.readline().decode().strip()
    base = dict(os.environ, DISPLAY=display)
    wm = start(["openbox", "--sm-disable"], env=base)
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"])
    base["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    time.sleep(0.5)
    return [bus, wm, xvfb], base


def private_home(base):
    home = tempfile.mkdtemp()
    return home, dict(base, HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
                      XDG_STATE_HOME=f"{home}/.local/state")


def xclip_copy(env):
    return lambda text: subprocess.run(["xclip", "-selection", "clipboard"], input=text, env=env, check=True)


def main():
    processes, base = x11_session()
    try:
        for clips in (0, 10000, 25000):
            home, env = private_home(base)
            if clips:
                # A retention limit that keeps them all, or the first copy trims the history.
                os.makedirs(f"{home}/.config/Snipwell")
                with open(f"{home}/.config/Snipwell/Snipwell.json", "w") as preferences:
                    preferences.write('{"retentionLimit": 25000}')
                subprocess.run([fill, f"{home}/.local/share/Snipwell", str(clips)], check=True)
            app, log = run_app(home, env)
            latencies = capture_latencies(log, xclip_copy(env))
            time.sleep(2)
            cpu_before = cpu_seconds(app.pid)
            time.sleep(60)
            idle_cpu = cpu_seconds(app.pid) - cpu_before
            print(f"{clips} clips: capture latency median {statistics.median(latencies):.1f} ms "
                  f"(min {min(latencies):.1f}, max {max(latencies):.1f}); idle CPU {idle_cpu:.3f} s in 60 s "
                  f"({idle_cpu / 60 * 100:.2f} %); resident memory {rss_kib(app.pid) / 1024:.1f} MiB")
            app.terminate()
            app.wait()
            shutil.rmtree(home)
    finally:
        for process in processes:
            process.terminate()


if __name__ == "__main__":
    main()
