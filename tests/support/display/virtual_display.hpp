#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "child_process.hpp"

using Display = struct _XDisplay;

namespace velk::testing_support {

// An Xvfb server of its own (a free display number, so tests may run side by
// side) and a connection to it that watches what windows show.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& log_file);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // ":N", the value for DISPLAY.
    const std::string& name() const { return name_; }
    // What the server reported about the windows, in order.
    struct WindowEvent {
        enum class Kind {
            Mapped,  // a top-level window was mapped
            Drawn,   // something on the screen was drawn on
        };
        Kind kind;
        unsigned long window = 0;  // the mapped window
    };

    // Readable when windows appear, change or are drawn on; then call
    // take_events before looking again.
    int event_source() const;
    // Takes the events read so far, showing each window event to `observe`.
    void take_events(const std::function<void(const WindowEvent&)>& observe = {});
    // Events already read from the server but not taken yet, which the
    // event source no longer shows.
    bool has_taken_in_events() const;

    QSize screen_size() const;
    // The process that says it owns the window (_NET_WM_PID), if it says so.
    std::optional<long> window_process(unsigned long window) const;
    // The mapped top-level window with this title.
    std::optional<unsigned long> find_window(const std::string& title) const;
    // Whether the window still exists and is mapped.
    bool shows_window(unsigned long window) const;
    QImage screenshot(unsigned long window) const;
    // The window's inner size and the size limits it asks the window manager for.
    struct SizeHints {
        QSize size;
        QSize minimum;
        QSize maximum;
    };
    std::optional<SizeHints> size_hints(unsigned long window) const;
    // What a window manager sends when the user closes a window.
    void request_close(unsigned long window) const;
    // A click of the first button at a place in the window, sent straight to its program:
    // unlike a click through xdotool, it arrives at a known moment, when this returns.
    void click(unsigned long window, QPoint place) const;

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    Display* display_ = nullptr;
    int damage_event_base_ = 0;
    unsigned long screen_damage_ = 0;
};

}  // namespace velk::testing_support
