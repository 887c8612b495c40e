#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "ui/view/pages/status_dot.hpp"
#include "ui/view/theme/icons.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/chamfered_panel.hpp"
#include "ui/view/widgets/chip.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/icon_button.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/list_row.hpp"
#include "ui/view/widgets/note.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "view_test_support.hpp"

namespace velk {
namespace {

using test::hover;
using test::near;
using test::picture;

QColor colour(ColourRole role) {
    return theme::colour(role);
}

QWidget* block(int width, int height) {
    auto* content = new QWidget;
    content->setFixedSize(width, height);
    return content;
}

TEST(ChamferedRect, SixPointsWithTheCutUnclamped) {
    const struct {
        QRectF rect;
        qreal cut;
        std::vector<QPointF> points;
    } cases[] = {
        {{0, 0, 100, 40}, 20, {{0, 0}, {80, 0}, {100, 20}, {100, 40}, {20, 40}, {0, 20}}},
        {{1, 1, 98, 38}, 9, {{1, 1}, {90, 1}, {99, 10}, {99, 39}, {10, 39}, {1, 30}}},
        // Smaller than twice the cut: the points cross over rather than being clamped.
        {{0, 0, 10, 6}, 20, {{0, 0}, {-10, 0}, {10, 20}, {10, 6}, {20, 6}, {0, -14}}},
    };
    for (const auto& c : cases) {
        const QPainterPath path = chamfered_rect(c.rect, c.cut);
        ASSERT_EQ(path.elementCount(), 7) << "six points and the closing line";
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(QPointF(path.elementAt(i)), c.points[i]) << "point " << i + 1;
        }
    }
}

TEST(ChamferedPanel, BorderAroundFillCutCornersAndMarks) {
    auto* panel = new ChamferedPanel(
        block(100, 60), {{ColourRole::Well, ColourRole::Line}, 20, std::nullopt, true});
    const auto window = test::show_alone(panel, 100);
    const QImage image = picture(*panel);
    ASSERT_EQ(image.size(), QSize(100, 60)) << "the content alone sets the size";

    EXPECT_EQ(image.pixelColor(50, 0), colour(ColourRole::Line)) << "outline on top";
    EXPECT_EQ(image.pixelColor(0, 30), colour(ColourRole::Line)) << "outline at left";
    EXPECT_EQ(image.pixelColor(50, 30), colour(ColourRole::Well)) << "inside";
    EXPECT_EQ(image.pixelColor(98, 1), colour(ColourRole::Background)) << "top right cut";
    EXPECT_EQ(image.pixelColor(1, 58), colour(ColourRole::Background)) << "bottom left cut";
    EXPECT_EQ(image.pixelColor(1, 1), colour(ColourRole::Well)) << "top left stays square";
    // The 1-wide brackets sit on pixel borders, so each of two pixels is half covered.
    const QColor half_mark = test::mix(colour(ColourRole::Success), colour(ColourRole::Well), 0.5);
    EXPECT_TRUE(near(image.pixelColor(10, 14), half_mark, 3)) << "top-left bracket";
    EXPECT_TRUE(near(image.pixelColor(14, 10), half_mark, 3)) << "top-left bracket";
    EXPECT_TRUE(near(image.pixelColor(90, 46), half_mark, 3)) << "bottom-right bracket";
    EXPECT_EQ(image.pixelColor(50, 30), colour(ColourRole::Well));
}

TEST(StatusDot, RingDiscAndTriangle) {
    const struct {
        StatusKind kind;
        QPoint point;
        ColourRole expected;
    } cases[] = {
        {StatusKind::Unprotected, {4, 4}, ColourRole::Background},  // a ring is not filled
        {StatusKind::Protected, {4, 4}, ColourRole::Success},
        {StatusKind::Protected, {4, 1}, ColourRole::Success},
        {StatusKind::Fault, {4, 7}, ColourRole::Danger},
        {StatusKind::Fault, {0, 1}, ColourRole::Background},  // outside the triangle
    };
    for (const auto& c : cases) {
        auto* dot = new StatusDot(c.kind);
        const auto window = test::show_alone(dot, 9);
        const QImage image = picture(*dot);
        ASSERT_EQ(image.size(), QSize(9, 9));
        EXPECT_EQ(image.pixelColor(c.point), colour(c.expected)) << static_cast<int>(c.kind);
    }
    auto* ring = new StatusDot(StatusKind::Unprotected);
    const auto window = test::show_alone(ring, 9);
    EXPECT_TRUE(near(picture(*ring).pixelColor(4, 0), colour(ColourRole::Slate), 24));
}

TEST(DividedList, ADividerAboveBetweenAndBelowTheRows) {
    for (int rows : {1, 4}) {
        std::vector<QWidget*> widgets;
        for (int i = 0; i < rows; ++i) widgets.push_back(block(10, 44));
        QWidget* list = divided_list(widgets);
        const auto window = test::show_alone(list, 320);
        const QImage image = picture(*list);
        EXPECT_EQ(image.height(), rows * 44 + rows + 1);
        int dividers = 0;
        for (int y = 0; y < image.height(); y += 45) {
            EXPECT_EQ(image.pixelColor(300, y), colour(ColourRole::Rule)) << "y " << y;
            ++dividers;
        }
        EXPECT_EQ(dividers, rows + 1);
    }
}

TEST(ListRow, BackgroundFollowsSelectionThenPointer) {
    test::SentMessages sent;
    auto* rest = new ListRow("Oslo", false, ExitChosen{1}, sent.dispatch());
    auto* selected = new ListRow("Stockholm", true, ExitChosen{2}, sent.dispatch());
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rest);
    layout->addWidget(selected);
    const auto window = test::show_alone(column, 320);
    ASSERT_EQ(rest->height(), 44);

    const auto fill = [](QWidget& row) { return picture(row).pixelColor(300, 2); };
    EXPECT_EQ(fill(*rest), colour(ColourRole::Surface));
    EXPECT_EQ(fill(*selected), colour(ColourRole::AmberDeep));

    hover(*rest, {200, 20});
    EXPECT_EQ(fill(*rest), colour(ColourRole::SurfaceHover));
    hover(*selected, {200, 20});
    EXPECT_EQ(fill(*selected), colour(ColourRole::AmberDeep)) << "selected wins over hover";
    EXPECT_EQ(fill(*rest), colour(ColourRole::Surface)) << "hover left the first row";

    QTest::mouseClick(rest, Qt::LeftButton, {}, {200, 20});
    QTest::mouseClick(selected, Qt::LeftButton, {}, {200, 20});
    EXPECT_EQ(sent.messages, (std::vector<Message>{ExitChosen{1}, ExitChosen{2}}));

    // Held down under the pointer, a row shows its resting colour until released.
    hover(*rest, {200, 20});
    QTest::mousePress(rest, Qt::LeftButton, {}, {200, 20});
    EXPECT_EQ(fill(*rest), colour(ColourRole::Surface));
    QTest::mouseRelease(rest, Qt::LeftButton, {}, {200, 20});
    EXPECT_EQ(fill(*rest), colour(ColourRole::SurfaceHover));
}

TEST(ActionButton, PanelChangesUnderThePointerAndPressingAddsNothing) {
    const struct {
        ActionKind kind;
        ColourRole fill, border, hover_fill, hover_border;
    } cases[] = {
        {ActionKind::Primary, ColourRole::Success, ColourRole::Success, ColourRole::AmberHover,
         ColourRole::AmberHover},
        {ActionKind::Secondary, ColourRole::Surface, ColourRole::Line, ColourRole::SurfaceHover,
         ColourRole::Muted},
    };
    for (const auto& c : cases) {
        test::SentMessages sent;
        auto* button = new ActionButton("Create account", c.kind, CreateAccount{}, sent.dispatch());
        const auto window = test::show_alone(button, 288);
        ASSERT_EQ(button->size(), QSize(288, 40));
        const auto sample = [&] {
            const QImage image = picture(*button);
            return std::pair{image.pixelColor(4, 20), image.pixelColor(0, 20)};
        };
        EXPECT_EQ(sample(), std::pair(colour(c.fill), colour(c.border)));
        hover(*button, {150, 20});
        EXPECT_EQ(sample(), std::pair(colour(c.hover_fill), colour(c.hover_border)));
        QTest::mousePress(button, Qt::LeftButton, {}, {150, 20});
        EXPECT_EQ(sample(), std::pair(colour(c.hover_fill), colour(c.hover_border)));
        QTest::mouseRelease(button, Qt::LeftButton, {}, {150, 20});
        EXPECT_EQ(sent.messages, std::vector<Message>{CreateAccount{}});
    }
}

// The colour of the most strongly inked pixel: the text's own colour where a stem
// covers a whole pixel.
QColor ink(const QImage& image, const QColor& background) {
    QColor strongest = background;
    int distance = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) +
                          std::abs(c.green() - background.green()) +
                          std::abs(c.blue() - background.blue());
            if (d > distance) distance = d, strongest = c;
        }
    }
    return strongest;
}

TEST(LinkButton, PrimaryAtRestTextUnderThePointer) {
    test::SentMessages sent;
    auto* link = new LinkButton("Back", Navigate{Page::Home}, sent.dispatch());
    const auto window = test::show_alone(link, 320);
    EXPECT_EQ(link->height(), 44);
    const QColor background = colour(ColourRole::Background);
    EXPECT_TRUE(near(ink(picture(*link), background), colour(ColourRole::Primary), 4));
    hover(*link, {5, 22});
    EXPECT_TRUE(near(ink(picture(*link), background), colour(ColourRole::Text), 4));
    test::press(*link);
    EXPECT_EQ(sent.messages, std::vector<Message>{Navigate{Page::Home}});
}

TEST(IconButton, BrightensOnlyOverTheIconItself) {
    test::SentMessages sent;
    auto* button =
        new IconButton(account_icon, "Account", Navigate{Page::Account}, sent.dispatch());
    const auto window = test::show_alone(button, 44);
    ASSERT_EQ(button->size(), QSize(44, 44));
    // Row 21 holds three quarters of the 1.5-wide middle stroke (y = 12 in the icon).
    const auto stroke = [&] { return picture(*button).pixelColor(18, 21); };
    const QColor background = colour(ColourRole::Background);
    const QColor rest = test::mix(colour(ColourRole::Muted), background, 0.75);
    const QColor bright = test::mix(colour(ColourRole::Text), background, 0.75);
    EXPECT_TRUE(near(stroke(), rest, 6)) << stroke().name().toStdString();
    hover(*button, {3, 3});
    EXPECT_TRUE(near(stroke(), rest, 6)) << "over the padding only";
    hover(*button, {22, 22});
    EXPECT_TRUE(near(stroke(), bright, 6)) << stroke().name().toStdString();
    test::press(*button);
    EXPECT_EQ(sent.messages, std::vector<Message>{Navigate{Page::Account}});
}

TEST(Chip, AmberPatchWhenOnGreyWhenOff) {
    auto* chip = new Chip("Off", false);
    const auto window = test::show_alone(chip, 100);
    EXPECT_EQ(chip->height(), 22);
    EXPECT_EQ(picture(*chip).pixelColor(3, 11), colour(ColourRole::SurfaceHover));
    EXPECT_EQ(chip->findChild<TextLabel*>()->shown_text(), "OFF");
    chip->show_chip("On", true);
    EXPECT_EQ(picture(*chip).pixelColor(3, 11), colour(ColourRole::AmberDeep));
    EXPECT_EQ(chip->findChild<TextLabel*>()->shown_text(), "ON");
}

TEST(TextLabel, WrappedLinesKeepTheStyleLineHeight) {
    QWidget* paragraph = note(
        "Wraps tunnel traffic for networks that block VPNs. Unwrapped at "
        "the exit server.");
    const auto window = test::show_alone(paragraph, 320);
    const int lines = (paragraph->height() - 32) / 20;
    EXPECT_GE(lines, 2);
    EXPECT_EQ(paragraph->height(), 32 + lines * 20);
}

TEST(TextLabel, SizesFollowEachNewTextAndStyle) {
    const auto fresh = [](const TextLabel& like) {
        auto label = std::make_unique<TextLabel>(like.text(), like.style());
        label->set_wrapping();
        return label;
    };
    auto* label = new TextLabel("Connected", TextStyle::Body);
    label->set_wrapping();
    const auto window = test::show_alone(label, 120);
    const std::pair<const char*, TextStyle> changes[] = {
        {"Could not register with the exit: the ticket was refused", TextStyle::Body},
        {"Connected", TextStyle::Body},
        {"Connected", TextStyle::Display},
        {"Could not register with the exit: the ticket was refused", TextStyle::Small},
    };
    for (const auto& [text, style] : changes) {
        SCOPED_TRACE(text);
        label->show_styled({text, style, ColourRole::Text});
        QApplication::sendPostedEvents();
        // As a label that never showed anything else measures the same text.
        const auto same = fresh(*label);
        EXPECT_EQ(label->sizeHint(), same->sizeHint());
        EXPECT_EQ(label->heightForWidth(label->width()), same->heightForWidth(label->width()));
        EXPECT_EQ(label->height(), same->heightForWidth(label->width()));
    }
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = new TextField(
            "Account number", "",
            [](std::string text) { return Message{AccountInputChanged{text}}; },
            UseAccountNumber{""}, sent.dispatch());
        window = test::show_alone(field, 288);
        // A field is not focused until the user puts the focus there.
        field->clearFocus();
    }

    QColor border() { return picture(*field).pixelColor(100, 0); }

    test::SentMessages sent;
    TextField* field = nullptr;
    std::unique_ptr<QWidget> window;
};

TEST_F(TextFieldTest, BorderIsAmberOnlyWhileFocused) {
    EXPECT_EQ(picture(*field).pixelColor(250, 20), colour(ColourRole::Well))
        << "clear of the placeholder";
    EXPECT_EQ(border(), colour(ColourRole::Line));
    hover(*field, {100, 20});
    EXPECT_EQ(border(), colour(ColourRole::Line)) << "hover alone";
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    EXPECT_EQ(border(), colour(ColourRole::Success));
    hover(*window, {5, 200});
    EXPECT_EQ(border(), colour(ColourRole::Success)) << "focused, pointer away";
    field->clearFocus();
    EXPECT_EQ(border(), colour(ColourRole::Line));
}

// The cursor is a 1-wide bar in the text colour, the text's start 12 in from the edge.
TEST_F(TextFieldTest, TextStartsTwelveInWithTheCursorInTheTextColour) {
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    const auto column = [&](int x) { return picture(*field).pixelColor(x, 21); };
    EXPECT_EQ(column(12), colour(ColourRole::Text));
    EXPECT_EQ(column(11), colour(ColourRole::Well));

    // After a W, 8.4 wide in the field's face.
    QTest::keyClicks(field, "W");
    EXPECT_EQ(column(20), colour(ColourRole::Text));
    field->clearFocus();
    EXPECT_NE(column(20), colour(ColourRole::Text)) << "no cursor once the focus has gone";
}

TEST_F(TextFieldTest, EditsSendTheWholeTextAndEnterTheSubmitMessage) {
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    QTest::keyClicks(field, "12 3");
    field->show_field("12 3", UseAccountNumber{"12 3"});
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sent.messages,
              (std::vector<Message>{AccountInputChanged{"1"}, AccountInputChanged{"12"},
                                    AccountInputChanged{"12 "}, AccountInputChanged{"12 3"},
                                    UseAccountNumber{"12 3"}}));

    field->setCursorPosition(1);
    field->show_field("12 3", UseAccountNumber{"12 3"});
    EXPECT_EQ(field->cursorPosition(), 1) << "an unchanged value leaves the cursor alone";
    sent.messages.clear();
    field->show_field("", UseAccountNumber{""});
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(sent.messages.empty()) << "the state's own change is not echoed";
}

}  // namespace
}  // namespace velk
