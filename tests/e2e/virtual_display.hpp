#pragma once

#include <QImage>
#include <QSize>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "child_process.hpp"

using Display = struct _XDisplay;

namespace velk::e2e {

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
    // Readable when windows appear, change or are drawn on; then call
    // take_events before looking again.
    int event_source() const;
    void take_events();
    // Events already read from the server but not taken yet, which the
    // event source no longer shows.
    bool has_taken_in_events() const;

    // The mapped top-level window with this title; once found, drawing on it
    // counts as an event. Call it once for each new window: a client started
    // again may get the id of its predecessor's window, so a window is never
    // taken for one watched before.
    std::optional<unsigned long> find_window(const std::string& title);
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

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    Display* display_ = nullptr;
    int damage_event_base_ = 0;
    unsigned long damage_ = 0;
};

}  // namespace velk::e2e
