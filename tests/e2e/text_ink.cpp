#include "text_ink.hpp"

#include <algorithm>
#include <cstdlib>

namespace velk::e2e {

namespace {

// Below this, what differs from the ground is a shade of it, not text.
constexpr int least_contrast = 64;

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

std::optional<InkSpan> ink_span(const QImage& screen, QRect area) {
    area &= screen.rect();
    if (area.isEmpty()) return std::nullopt;
    const QRgb ground = screen.pixel(area.topLeft());
    int farthest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            farthest = std::max(farthest, distance(screen.pixel(x, y), ground));
    if (farthest < least_contrast) return std::nullopt;

    InkSpan span{area.right(), area.left()};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (2 * distance(screen.pixel(x, y), ground) < farthest) continue;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    }
    return span;
}

}  // namespace velk::e2e
