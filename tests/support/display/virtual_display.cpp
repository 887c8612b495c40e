#include "virtual_display.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "test_limits.hpp"

namespace velk::testing_support {

namespace {

// A window that goes away while it is looked at is no reason to end the test.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// Xvfb writes the display number it chose, then a newline, once it accepts clients.
std::string display_number(int output) {
    std::string number;
    for (char c = 0; c != '\n';) {
        pollfd readable{output, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(display_start_limit.count())) != 1 ||
            read(output, &c, 1) != 1)
            throw std::runtime_error("Xvfb did not start");
        if (c != '\n') number += c;
    }
    return number;
}

std::string window_title(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return {};
    std::string title(name);
    XFree(name);
    return title;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::filesystem::path& log_file) {
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                 "480x640x24"},
        log_file, true);
    name_ = std::string(":").append(display_number(server_->output()));
    XSetErrorHandler(ignore_x_error);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + name_);
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base))
        throw std::runtime_error("Xvfb has no DAMAGE extension");
    // New and mapped windows wake a waiting test, and so does drawing in any
    // of them: damage to the root includes its children, and watching it from
    // the start misses no first paint, however quickly a window shows.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    screen_damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
    XFlush(display_);
}

VirtualDisplay::~VirtualDisplay() {
    if (display_) XCloseDisplay(display_);
}

int VirtualDisplay::event_source() const {
    return ConnectionNumber(display_);
}

void VirtualDisplay::take_events(const std::function<void(const WindowEvent&)>& observe) {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        std::optional<WindowEvent> seen;
        if (event.type == damage_event_base_ + XDamageNotify) {
            // Acknowledged at once, so the next drawing raises a new event.
            XDamageSubtract(display_, screen_damage_, None, None);
            seen = WindowEvent{WindowEvent::Kind::Drawn};
        } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_)) {
            seen = WindowEvent{WindowEvent::Kind::Mapped, event.xmap.window};
        }
        if (seen && observe) observe(*seen);
    }
}

bool VirtualDisplay::has_taken_in_events() const {
    return XEventsQueued(display_, QueuedAlready) > 0;
}

QSize VirtualDisplay::screen_size() const {
    return {DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
}

std::optional<long> VirtualDisplay::window_process(unsigned long window) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::optional<long> process;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), 0, 1,
                           False, XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
        process = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return process;
}

std::optional<unsigned long> VirtualDisplay::find_window(const std::string& title) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<unsigned long> found;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable && window_title(display_, children[i]) == title)
                found = children[i];
        }
        XFree(children);
    }
    return found;
}

bool VirtualDisplay::shows_window(unsigned long window) const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::optional<VirtualDisplay::SizeHints> VirtualDisplay::size_hints(unsigned long window) const {
    XWindowAttributes attributes;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XGetWMNormalHints(display_, window, &hints, &supplied))
        return std::nullopt;
    const bool limited = (hints.flags & PMinSize) && (hints.flags & PMaxSize);
    if (!limited) return SizeHints{{attributes.width, attributes.height}, {}, {}};
    return SizeHints{{attributes.width, attributes.height},
                     {hints.min_width, hints.min_height},
                     {hints.max_width, hints.max_height}};
}

QImage VirtualDisplay::screenshot(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return {};
    XImage* image =
        XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return {};
    QImage shot;
    // The 24-bit TrueColor screen of this Xvfb keeps each pixel in 32 bits as 0x00RRGGBB,
    // in this machine's byte order: whole rows convert at once, which the benchmark needs,
    // as it looks at every drawing while the program it times runs beside it.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        shot = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
        for (int y = 0; y < attributes.height; ++y) {
            const auto* pixels =
                reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            auto* row = reinterpret_cast<QRgb*>(shot.scanLine(y));
            for (int x = 0; x < attributes.width; ++x) row[x] = 0xFF000000u | pixels[x];
        }
    }
    XDestroyImage(image);
    return shot;
}

void VirtualDisplay::request_close(unsigned long window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void VirtualDisplay::click(unsigned long window, QPoint place) const {
    XEvent event{};
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display_);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = place.x();
    event.xbutton.y = place.y();
    Window child = 0;
    XTranslateCoordinates(display_, window, event.xbutton.root, place.x(), place.y(),
                          &event.xbutton.x_root, &event.xbutton.y_root, &child);
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    // No event mask: the events go to the program that made the window.
    event.type = ButtonPress;
    XSendEvent(display_, window, False, NoEventMask, &event);
    event.type = ButtonRelease;
    event.xbutton.state = Button1Mask;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

}  // namespace velk::testing_support
