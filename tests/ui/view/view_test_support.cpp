#include "view_test_support.hpp"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

#include "main/fonts.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/long_text.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk::test {
namespace {

// One application for the whole run, set up the way the program starts.
class Application : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "view_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        const auto fonts = register_embedded_fonts();
        ASSERT_TRUE(fonts.has_value()) << fonts.error();
        QApplication::setFont(theme::default_font());
        QApplication::setPalette(theme::velk_night_palette());
    }
    void TearDown() override { delete application_; }

private:
    QApplication* application_ = nullptr;
};

[[maybe_unused]] const auto* application = ::testing::AddGlobalTestEnvironment(new Application);

}  // namespace

std::unique_ptr<QWidget> show_alone(QWidget* widget, int width) {
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    layout->addStretch(1);
    window->setFixedWidth(width);
    show_away_from_pointer(*window);
    return window;
}

void show_away_from_pointer(QWidget& window) {
    // Qt marks what lies under the pointer when a window appears; wherever an
    // earlier test left it, put it in the far corner of the screen first.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.bottomRight());
    window.show();
    settle();
}

void settle() {
    // Each pass delivers what the pass before posted, and a finished layout asks
    // its parent to look again: the work climbs one level of nesting per pass.
    constexpr int deeper_than_any_view = 24;
    for (int pass = 0; pass < deeper_than_any_view; ++pass) QCoreApplication::processEvents();
}

QImage picture(QWidget& widget) {
    settle();
    return widget.grab().toImage();
}

void save_screenshot(QWidget& widget, std::string_view name) {
    const QString folder = QStringLiteral(VELK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString file =
        folder + "/" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".png";
    EXPECT_TRUE(picture(widget).save(file)) << file.toStdString();
}

bool near(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

QColor mix(const QColor& a, const QColor& b, double share_of_a) {
    const auto channel = [share_of_a](int x, int y) {
        return static_cast<int>(x * share_of_a + y * (1 - share_of_a) + 0.5);
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

namespace {

std::string name_of(const QWidget& widget) {
    if (const auto* label = qobject_cast<const TextLabel*>(&widget)) {
        return "text \"" + label->shown_text().left(24).toStdString() + "\"";
    }
    return widget.metaObject()->className();
}

QRect place_in(const QWidget& widget, QWidget& view) {
    return {widget.mapTo(&view, QPoint(0, 0)), widget.size()};
}

// What the parents leave of the widget's place: each paints only inside itself.
QRect visible_part(const QWidget& widget, QWidget& view) {
    QRect part = place_in(widget, view);
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &view;
         parent = parent->parentWidget()) {
        part &= place_in(*parent, view);
    }
    return part & view.rect();
}

std::vector<std::string> text_faults(const TextLabel& label) {
    std::vector<std::string> faults;
    const std::string name = name_of(label);
    if (!label.hasHeightForWidth()) {
        if (label.width() < label.sizeHint().width()) faults.push_back(name + " is cut at its end");
        return faults;
    }
    if (qobject_cast<const LongText*>(&label) == nullptr &&
        label.height() < label.heightForWidth(label.width())) {
        faults.push_back(name + " has more lines than room");
    }
    const QFontMetricsF metrics(theme::font(label.style()));
    for (const QString& line : wrapped_lines(label.shown_text(), label.style(), label.width())) {
        if (metrics.horizontalAdvance(line.trimmed()) > label.width() + 0.5) {
            faults.push_back(name + " has a line wider than itself: " + line.toStdString());
        }
    }
    return faults;
}

}  // namespace

std::vector<std::string> layout_faults(QWidget& view) {
    std::vector<QWidget*> elements;
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        const bool element = qobject_cast<TextLabel*>(widget) ||
                             qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QLineEdit*>(widget);
        if (element && widget->isVisibleTo(&view)) elements.push_back(widget);
    }
    std::vector<std::string> faults;
    for (QWidget* element : elements) {
        if (visible_part(*element, view) != place_in(*element, view)) {
            faults.push_back(name_of(*element) + " is cut by its surroundings");
        }
        if (const auto* label = qobject_cast<TextLabel*>(element)) {
            for (std::string& fault : text_faults(*label)) faults.push_back(std::move(fault));
        }
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            QWidget* a = elements[i];
            QWidget* b = elements[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (place_in(*a, view).intersects(place_in(*b, view))) {
                faults.push_back(name_of(*a) + " overlaps " + name_of(*b));
            }
        }
    }
    return faults;
}

void hover(QWidget& widget, QPoint point) {
    QTest::mouseMove(&widget, point);
    settle();
}

void press(QWidget& widget) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

}  // namespace velk::test
