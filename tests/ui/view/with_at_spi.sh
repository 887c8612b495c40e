#!/bin/sh
# Runs a command as a screen reader on Linux would see it: its own D-Bus
# session with the AT-SPI bus started, its own X display, Qt on X11 reporting
# to assistive technology. Usage: with_at_spi.sh command [argument...]
exec dbus-run-session -- sh -c '
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || exit 1
    exec xvfb-run -a env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        VELK_REQUIRE_ACCESSIBILITY=1 "$@"' sh "$@"
