#!/usr/bin/env python3
"""CPU of the real game under an X display (Xvfb), per wall second, from /proc
over 20-s windows: the world map standing still, then a random battle (while it lasts, up to
the window's length: the hero does not fight back).

    DISPLAY=:N tools/livecpu/real_game.py GAME_DIR [SECONDS]

GAME_DIR is a built game folder (build-rel/game). The game runs from a copy
of it in a fresh folder (no saves), with the environment as given (set
SDL_AUDIODRIVER=dummy or disk for a sound device without hardware). Keys are
typed with XTest: s skips the title, S the prologue; Down and Up walk until
the battle window covers the spot beside the world map's left edge.

Each figure is given for the whole process and for its main thread alone
(the game's loop, drawing and presenting; the music's synthesiser and the
mixer have threads of their own). SDL_AUDIODRIVER=none (no such driver)
runs it without a sound device.
"""
import ctypes, os, shutil, subprocess, sys, tempfile, time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage = None
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

d = x11.XOpenDisplay(None)
if not d:
    sys.exit("no display")
W, H = x11.XDisplayWidth(d, 0), x11.XDisplayHeight(d, 0)


def key(name):
    shift = len(name) == 1 and name.isupper()
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym((name.lower() if len(name) == 1 else name).encode()))
    sh = x11.XKeysymToKeycode(d, x11.XStringToKeysym(b"Shift_L"))
    if shift:
        xtst.XTestFakeKeyEvent(d, sh, 1, 0)
    xtst.XTestFakeKeyEvent(d, code, 1, 0)
    x11.XFlush(d)
    time.sleep(0.05)
    xtst.XTestFakeKeyEvent(d, code, 0, 0)
    if shift:
        xtst.XTestFakeKeyEvent(d, sh, 0, 0)
    x11.XFlush(d)


def pixel(x, y):
    img = x11.XGetImage(d, x11.XDefaultRootWindow(d), x, y, 1, 1, 0xFFFFFFFF, 2)
    return x11.XGetPixel(img, 0, 0) & 0xFFFFFF if img else 0


def cpu(pid):
    """CPU seconds of the process and all its threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main_cpu(pid):
    """CPU seconds of the process's main thread alone (the game's own loop;
    the synthesiser and the mixer run on threads of their own)."""
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS"):
                return int(line.split()[1]) // 1024
    return 0


def measure(pid, seconds):
    c0, m0, t0 = cpu(pid), main_cpu(pid), time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - t0
    return (cpu(pid) - c0) / wall, (main_cpu(pid) - m0) / wall


def main():
    game = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    folder = tempfile.mkdtemp(prefix="parvelin-live-")
    for name in os.listdir(game):
        if not name.endswith(".sav") and name not in ("Save.dat",):
            src = os.path.join(game, name)
            if os.path.isfile(src):
                shutil.copy(src, folder)
    proc = subprocess.Popen([os.path.join(folder, "parvelin")], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # The desktop is centred on the screen; the world map's left edge
        # lies at desktop x 200, the battle window's a little left of it.
        ox, oy = (W - 800) // 2, (H - 600) // 2
        xtst.XTestFakeMotionEvent(d, -1, W // 2, H // 2, 0)
        time.sleep(15)
        key("s")
        time.sleep(2)
        key("S")
        time.sleep(3)
        beside = pixel(ox + 195, oy + 300)
        whole, own = measure(proc.pid, seconds)
        print(f"world map, standing still: {whole:.4f} CPU s per wall s (main thread {own:.4f}), RSS {rss(proc.pid)} MB",
              flush=True)
        for i in range(400):
            if pixel(ox + 195, oy + 300) != beside:
                break
            key("Down" if i % 2 == 0 else "Up")
            time.sleep(0.35)
        else:
            print("no battle came")
            return
        # The hero stands still, so the enemies may end the battle (and the
        # game) before the window is over: it is measured in one-second
        # slices while the battle window shows, and its length given.
        time.sleep(0.5)
        c0, m0, t0, memory, spent = cpu(proc.pid), main_cpu(proc.pid), time.monotonic(), rss(proc.pid), 0.0
        c1, m1 = c0, m0
        while spent < seconds and proc.poll() is None and pixel(ox + 195, oy + 300) != beside:
            time.sleep(1)
            try:
                c1, m1, memory = cpu(proc.pid), main_cpu(proc.pid), max(memory, rss(proc.pid))
            except OSError:
                break
            spent = time.monotonic() - t0
        print(f"battle: {(c1 - c0) / max(spent, 1e-9):.4f} CPU s per wall s (main thread "
              f"{(m1 - m0) / max(spent, 1e-9):.4f}) over {spent:.0f} s, RSS {memory} MB", flush=True)
    finally:
        proc.kill()
        proc.wait()
        shutil.rmtree(folder, ignore_errors=True)


main()
