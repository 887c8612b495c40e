// velk's own drawing of its icons beside Qt SVG's, which the icons were drawn
// with before, at the display scales Windows commonly has.

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "ui/view/theme/icons.hpp"
#include "ui/view/theme/line_icon.hpp"
#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

const QRectF icon_place(0, 0, theme::icon_size, theme::icon_size);

QImage background(qreal scale) {
    const int side = static_cast<int>(std::round(theme::icon_size * scale));
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(theme::colour(ColourRole::Background));
    return image;
}

QImage drawn_by_velk(std::string_view document, qreal scale, const QColor& tint) {
    QImage image = background(scale);
    const Result<LineIcon> icon = read_line_icon(document);
    EXPECT_TRUE(icon.has_value()) << icon.error();
    if (!icon) return image;
    QPainter painter(&image);
    paint_line_icon(painter, *icon, icon_place, tint);
    return image;
}

QImage drawn_by_qt_svg(std::string_view document, qreal scale, const QColor& tint) {
    QImage image = background(scale);
    QByteArray tinted(document.data(), static_cast<qsizetype>(document.size()));
    tinted.replace("currentColor", tint.name().toLatin1());
    QSvgRenderer renderer(tinted);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, icon_place);
    return image;
}

struct Difference {
    int largest = 0;        // in any channel of any pixel, out of 255
    double share_seen = 0;  // of the pixels, those differing by more than a trace
};

// Two antialiasing rasterisers may blend an edge pixel a few shades apart. Both
// drawings here come from Qt's own stroker and match exactly; the tolerance
// leaves room for a Qt version that rounds an edge differently, no more.
constexpr int trace = 4;
constexpr int largest_allowed = 16;
constexpr double share_seen_allowed = 0.02;

Difference difference(const QImage& a, const QImage& b) {
    Difference found;
    int seen = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int apart =
                std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())});
            found.largest = std::max(found.largest, apart);
            if (apart > trace) ++seen;
        }
    }
    found.share_seen = static_cast<double>(seen) / (a.width() * a.height());
    return found;
}

// Both drawings side by side, each device pixel an 8 by 8 square, for review by eye.
void save_side_by_side(const QImage& velk, const QImage& qt_svg, const QString& name) {
    constexpr int magnification = 8;
    const QSize each = velk.size() * magnification;
    const auto magnified = [&](const QImage& image) {
        QImage large = image.scaled(each);
        large.setDevicePixelRatio(1);
        return large;
    };
    QImage pair(each.width() * 2 + magnification, each.height(), QImage::Format_RGB32);
    pair.fill(Qt::white);
    QPainter painter(&pair);
    painter.drawImage(QPoint(0, 0), magnified(velk));
    painter.drawImage(QPoint(each.width() + magnification, 0), magnified(qt_svg));
    painter.end();
    const QString folder = QStringLiteral(VELK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(pair.save(folder + "/" + name + ".png")) << name.toStdString();
}

TEST(LineIconDrawing, MatchesQtSvgAtEveryDisplayScale) {
    const struct {
        const char* name;
        std::string_view document;
    } icons[] = {{"account", account_icon}, {"settings", settings_icon}};
    const QColor tint = theme::colour(ColourRole::Text);
    for (const auto& icon : icons) {
        for (const int percent : {100, 125, 150, 200}) {
            const qreal scale = percent / 100.0;
            const QImage velk = drawn_by_velk(icon.document, scale, tint);
            const QImage qt_svg = drawn_by_qt_svg(icon.document, scale, tint);
            const std::string at = std::string(icon.name) + " at " + std::to_string(percent) + " %";
            ASSERT_EQ(velk.size(), qt_svg.size()) << at;
            save_side_by_side(velk, qt_svg,
                              QStringLiteral("icon_%1_%2").arg(icon.name).arg(percent));
            const Difference found = difference(velk, qt_svg);
            EXPECT_LE(found.largest, largest_allowed) << at;
            EXPECT_LE(found.share_seen, share_seen_allowed) << at;
            // The icon is drawn at all: its lines cover part of the place.
            EXPECT_GT(difference(velk, background(scale)).share_seen, 0.05) << at;
        }
    }
}

}  // namespace
}  // namespace velk
