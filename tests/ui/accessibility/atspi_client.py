"""What the accessibility tests ask of the AT-SPI bus in common."""
import os
import subprocess
import time

import pyatspi


def start_application(app, argument, **popen):
    """Starts the window with Qt's accessibility on, on the X display of the test."""
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([app, argument], env=environment, **popen)


def find_application(name, deadline):
    """The application named `name` on the desktop, once it shows there before `deadline`."""
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    return None
