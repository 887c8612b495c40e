#include "window_looks.hpp"

#include <cstdlib>

namespace velk::testing_support {

namespace {

// The theme's colours; fills are drawn in them exactly.
constexpr QRgb background = 0x0B0A09;
constexpr QRgb surface = 0x131110;
constexpr QRgb well = 0x070706;
constexpr QRgb amber_deep = 0x2A1C0B;
constexpr QRgb fault_deep = 0x2D0F08;
constexpr QRgb success = 0xF2A03C;
constexpr QRgb slate = 0x5C6A70;
constexpr QRgb danger = 0xFF5A3C;
constexpr QRgb text = 0xF4ECDD;
constexpr QRgb line = 0x6B6153;

// Inside the status panel whatever its height, clear of its text.
constexpr QPoint panel_inside{296, 254};
constexpr QPoint knob_off{118, 396};
constexpr QPoint knob_on{212, 396};
constexpr QPoint below_everything{300, 500};
constexpr QPoint create_button_inside{40, 148};
constexpr QRect status_title{32, 228, 256, 56};
constexpr QRect time_left_value{16, 200, 288, 32};
// Home's header: the wordmark's place at the left, and where a mirrored layout
// would put it.
constexpr QRect wordmark{16, 14, 72, 32};
constexpr QRect wordmark_mirrored{232, 14, 72, 32};

bool near(QRgb pixel, QRgb colour, int tolerance) {
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

bool shows(const QImage& screen, QPoint place, QRgb colour) {
    return screen.valid(place) && near(screen.pixel(place), colour, 2);
}

// Text is antialiased; the cores of its strokes come close to its colour.
int text_pixels(const QImage& screen, QRect area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.valid(x, y) && near(screen.pixel(x, y), colour, 40)) ++count;
    return count;
}

}  // namespace

bool shows_home_idle(const QImage& screen) {
    // The red stand-in address as the title tells it from "Connecting".
    return shows(screen, below_everything, background) && shows(screen, panel_inside, well) &&
           shows(screen, knob_off, slate) && text_pixels(screen, status_title, danger) > 50;
}

bool shows_home_connected(const QImage& screen) {
    return shows(screen, below_everything, background) && shows(screen, panel_inside, amber_deep) &&
           shows(screen, knob_on, success);
}

bool shows_home_fault(const QImage& screen) {
    // Each line of a fault past the first pushes the switch further down.
    bool knob_off_below = false;
    for (int y = knob_off.y(); y < below_everything.y() && !knob_off_below; ++y)
        knob_off_below = shows(screen, {knob_off.x(), y}, slate);
    return shows(screen, below_everything, background) && shows(screen, panel_inside, fault_deep) &&
           knob_off_below;
}

bool shows_account_choice(const QImage& screen) {
    return shows(screen, below_everything, surface) && shows(screen, create_button_inside, success);
}

bool shows_focus_mark(const QImage& screen, QRect control) {
    const QRect mark = control.adjusted(-3, -3, 3, 3);
    return shows(screen, {mark.center().x(), mark.top()}, success) &&
           shows(screen, {mark.left(), mark.center().y()}, success);
}

bool shows_settings(const QImage& screen) {
    return shows(screen, below_everything, surface) &&
           shows(screen, {control::quit.left(), control::quit.center().y()}, line);
}

int chosen_protocol(const QImage& screen) {
    // The rows lie under the header, its divider and the list's first divider, 45 apart.
    for (int row = 0; row < 2; ++row)
        if (shows(screen, {300, 58 + 45 * row + 2}, amber_deep)) return row;
    return -1;
}

int time_left_end(const QImage& screen) {
    if (!shows(screen, below_everything, surface) || shows(screen, create_button_inside, success))
        return 0;
    for (int x = time_left_value.right(); x >= time_left_value.left(); --x)
        if (text_pixels(screen, QRect(x, time_left_value.top(), 1, time_left_value.height()),
                        text) > 0)
            return x;
    return 0;
}

bool shows_header_left_to_right(const QImage& screen) {
    // The icons at the other end are drawn in a muted colour, not the text's.
    return text_pixels(screen, wordmark, text) > 150 &&
           text_pixels(screen, wordmark_mirrored, text) < 50;
}

QImage connection_clock(const QImage& screen) {
    return screen.copy(status_title);
}

}  // namespace velk::testing_support
