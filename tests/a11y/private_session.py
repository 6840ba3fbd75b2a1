"""A private desktop for a screen-reader test: a virtual X server (xvfb-run) with a D-Bus session of
its own (dbus-run-session) and a fresh home, with no XDG folder elsewhere. The session bus starts the
accessibility bus (at-spi-bus-launcher) and its registry (at-spi2-registryd) when the first client
asks for them, and all of them end with the session."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from desktop import home_folder_variables, test_screen  # noqa: E402 (the desktop tests' helpers)

INSIDE = "BRISVALE_SCREEN_READER_SESSION"


def inside():
    return bool(os.environ.get(INSIDE))


def run_inside(script, program, **environment):
    """Runs the script again with the program inside its own session; returns its exit status."""
    with tempfile.TemporaryDirectory(prefix="brisvale-a11y-") as scratch:
        home = os.path.join(scratch, "home")
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8",
                   QT_QPA_PLATFORM="xcb", **environment)
        env[INSIDE] = "1"
        for name in ["LANGUAGE", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY",
                     "WAYLAND_DISPLAY", "XAUTHORITY"] + home_folder_variables():
            env.pop(name, None)
        command = ["xvfb-run", "--auto-servernum", "--server-args=-screen 0 " + test_screen(),
                   "dbus-run-session", "--", sys.executable, os.path.abspath(script), program]
        return subprocess.run(command, env=env, cwd=home, check=False).returncode
