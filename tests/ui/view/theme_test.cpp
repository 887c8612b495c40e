#include "ui/view/theme/theme.hpp"

#include <gtest/gtest.h>
#include <QFontInfo>

#include "view_test_support.hpp"

namespace velk {
namespace {

TEST(Theme, EveryStyleResolvesToItsEmbeddedFace) {
    for (auto style : {TextStyle::Wordmark, TextStyle::PageTitle, TextStyle::Timer,
                       TextStyle::Display, TextStyle::Body, TextStyle::Small, TextStyle::MonoSmall,
                       TextStyle::ButtonLabel, TextStyle::Caption, TextStyle::FieldText}) {
        const Typeface expected = typeface(style);
        const QFontInfo info(theme::font(style));
        EXPECT_EQ(info.family().toStdString(), expected.family) << static_cast<int>(style);
        EXPECT_EQ(info.weight(), expected.weight) << static_cast<int>(style);
        EXPECT_EQ(info.pixelSize(), expected.pixel_size) << static_cast<int>(style);
        EXPECT_FALSE(info.italic());
    }
}

TEST(Theme, OnlyButtonLabelsAndCaptionsAreShownInUpperCase) {
    EXPECT_EQ(theme::shown_text(TextStyle::Caption, "Time left"), "TIME LEFT");
    EXPECT_EQ(theme::shown_text(TextStyle::Caption, "On"), "ON");
    EXPECT_EQ(theme::shown_text(TextStyle::ButtonLabel, "Back"), "BACK");
    // Full Unicode upper-casing, not a letter-by-letter ASCII map.
    EXPECT_EQ(theme::shown_text(TextStyle::ButtonLabel, "Stra\u00dfe"), "STRASSE");
    EXPECT_EQ(theme::shown_text(TextStyle::Body, "Stockholm"), "Stockholm");
    EXPECT_EQ(theme::shown_text(TextStyle::Small, "<b>x</b>"), "<b>x</b>");
}

TEST(Theme, PaletteGivesWindowBackgroundAndDefaultText) {
    const QPalette palette = theme::velk_night_palette();
    EXPECT_EQ(palette.color(QPalette::Window), QColor("#0B0A09"));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor("#F4ECDD"));
    EXPECT_EQ(QFontInfo(theme::default_font()).family(), "Instrument Sans");
    EXPECT_EQ(theme::default_font().pixelSize(), 16);
}

}  // namespace
}  // namespace velk
