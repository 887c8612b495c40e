#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/view/widgets/dispatch.hpp"

namespace velk::test {

inline constexpr int window_width = 320;
inline constexpr int window_height = 580;

// Every message a view sent, in order.
struct SentMessages {
    std::vector<Message> messages;

    Dispatch dispatch() {
        return [this](Message message) { messages.push_back(std::move(message)); };
    }
};

// A window of the given width holding only the widget, shown and laid out, on
// the window background.
std::unique_ptr<QWidget> show_alone(QWidget* widget, int width);

// Shows a window with the pointer outside it.
void show_away_from_pointer(QWidget& window);

// Lets posted layout work run, as the event loop would between frames.
void settle();

// The widget as drawn, at one device pixel per logical pixel.
QImage picture(QWidget& widget);

// Writes the picture into the build folder's screenshots, for review by eye.
void save_screenshot(QWidget& widget, std::string_view name);

// Whether two colours differ by at most tolerance in every channel.
bool near(const QColor& actual, const QColor& expected, int tolerance);

// The share of a between a and b, as anti-aliased edges blend them.
QColor mix(const QColor& a, const QColor& b, double share_of_a);

// What a reader of the window would find broken, one line each: a text or
// control cut by the window or a parent, a text narrower than its one line, a
// wrapped line wider than its text, a text shorter than its lines (unless it
// scrolls whole lines), and texts or controls lying over one another.
std::vector<std::string> layout_faults(QWidget& view);

// Hover as Qt sees it: the pointer moved onto the point of the widget.
void hover(QWidget& widget, QPoint point);
void press(QWidget& widget);

}  // namespace velk::test
