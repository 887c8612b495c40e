#!/bin/sh
# Runs a command as a screen reader on Linux would see it: its own D-Bus
# session with the AT-SPI bus started, its own X display, Qt on X11 reporting
# to assistive technology. Usage: with_at_spi.sh command [argument...]
# Where a tool for that is missing, it ends as missing_tool.sh decides.
helper="$(dirname "$0")/../../support/missing_tool/missing_tool.sh"
. "$helper"
for program in dbus-run-session dbus-send xvfb-run; do
    command -v "$program" >/dev/null ||
        missing_tool "$program is not installed; scripts/setup installs it"
done
exec dbus-run-session -- sh -c '
    . "$1"
    shift
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null ||
        missing_tool "the session bus starts no AT-SPI bus; scripts/setup installs at-spi2-core"
    exec xvfb-run -a env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"' \
    sh "$helper" "$@"
