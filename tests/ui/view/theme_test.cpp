#include "ui/view/theme/theme.hpp"

#include <gtest/gtest.h>
#include <QFile>
#include <QFontInfo>
#include <QRawFont>

#include <algorithm>

#include "main/fonts.hpp"
#include "view_test_support.hpp"

namespace velk {
namespace {

// The head table carries the file's own checksum and dates, so equal tables mean the style
// resolved to the embedded file of its family and weight. The font system is never asked for a
// weight above normal: Windows' GDI would judge by rules of its own whether to embolden a face
// not marked bold, and Wine's does for any weight above 550.
TEST(Theme, EveryStyleResolvesToItsEmbeddedFace) {
    for (auto style : {TextStyle::Wordmark, TextStyle::PageTitle, TextStyle::Timer,
                       TextStyle::Display, TextStyle::Body, TextStyle::Small, TextStyle::MonoSmall,
                       TextStyle::ButtonLabel, TextStyle::Caption, TextStyle::FieldText}) {
        SCOPED_TRACE(static_cast<int>(style));
        const Typeface expected = typeface(style);
        const auto embedded = std::ranges::find_if(embedded_fonts, [&](const EmbeddedFont& font) {
            return font.family == expected.family && font.weight == expected.weight;
        });
        ASSERT_NE(embedded, embedded_fonts.end());
        QFile file(theme::qt_text(embedded->resource));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));

        const QFont font = theme::font(style);
        const QRawFont resolved = QRawFont::fromFont(font);
        EXPECT_EQ(resolved.fontTable("head"), QRawFont(file.readAll(), 16).fontTable("head"))
            << "resolved to " << resolved.familyName().toStdString() << ' '
            << resolved.styleName().toStdString();
        EXPECT_EQ(font.weight(), QFont::Normal);
        const QFontInfo info(font);
        EXPECT_EQ(info.pixelSize(), expected.pixel_size);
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
