#!/usr/bin/env python3
"""Idle figures of the tray app on a private Xvfb: CPU time and wakeups (context switches
of all its threads) over 60 s of idleness, after a few copies. Usage:
bench/idle_figures.py SNIPWELL_BINARY [SECONDS]"""
import glob, os, shutil, subprocess, sys, tempfile, time

snipwell = sys.argv[1]
seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 60


def start(cmd, env=None):
    return subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def threads(pid):
    """Per thread: (context switches, CPU nanoseconds). A thread that ends takes its counts
    along, so figures compare only the threads alive at both looks."""
    found = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            switches = sum(int(line.split()[1]) for line in open(f"{task}/status")
                           if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
            nanoseconds = int(open(f"{task}/schedstat").read().split()[0])
            found[os.path.basename(task)] = (switches, nanoseconds)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return found


def main():
    xvfb = start(["Xvfb", "-displayfd", "1", "-nolisten", "tcp"])
    display = ":" + xvfb.stdout.readline().decode().strip()
    home = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share", XDG_STATE_HOME=f"{home}/.local/state",
               XDG_RUNTIME_DIR=tempfile.mkdtemp())
    wm = start(["openbox", "--sm-disable"], env=env)
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"])
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    app = None
    try:
        time.sleep(0.5)
        app = start([snipwell], env=env)
        log = f"{home}/.local/state/Snipwell/Snipwell.log"
        deadline = time.time() + 15
        while not (os.path.exists(log) and b"---- Snipwell" in open(log, "rb").read()):
            if time.time() > deadline:
                sys.exit("the app did not start")
            time.sleep(0.05)
        for i in range(3):
            subprocess.run(["xclip", "-selection", "clipboard"], input=f"idle copy {i}".encode(), env=env, check=True)
            time.sleep(0.5)
        time.sleep(5)  # launch work (catch-up, availability checks) settles
        cpu, before = cpu_seconds(app.pid), threads(app.pid)
        time.sleep(seconds)
        cpu, after = cpu_seconds(app.pid) - cpu, threads(app.pid)
        alive = before.keys() & after.keys()
        woken = sum(after[t][0] - before[t][0] for t in alive)
        runtime = sum(after[t][1] - before[t][1] for t in alive) / 1e6
        print(f"{snipwell}: idle {seconds} s: CPU {runtime:.1f} ms (process ticks {cpu * 1000:.0f} ms), "
              f"{woken} wakeups ({woken * 60 / seconds:.0f} per minute) in {len(alive)} threads "
              f"({len(before)} at the start, {len(after)} at the end)")
    finally:
        for process in (app, bus, wm, xvfb):
            if process:
                process.terminate()
                process.wait()
        shutil.rmtree(home, ignore_errors=True)


main()
