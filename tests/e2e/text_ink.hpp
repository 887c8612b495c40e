#pragma once

#include <QImage>
#include <QRect>

#include <optional>
#include <string>

namespace velk::e2e {

// A line of text a page draws in a style, and an area around it where nothing
// else is drawn, with room for the text to come out wider or lower than it
// should.
struct PlacedText {
    std::string page;
    std::string style;
    std::string text;  // as drawn, to name it in a report
    QRect area;
};

// The columns a text's strokes cover. A stroke's edge lies where a pixel is
// half-way from the ground to the text's colour, however a rasteriser smooths
// it: so the ink is every pixel at least half as far from the ground (the
// area's top-left pixel) as the farthest one. Nothing when the area holds no
// text.
struct InkSpan {
    int left;
    int right;

    int width() const { return right - left + 1; }
};
std::optional<InkSpan> ink_span(const QImage& screen, QRect area);

}  // namespace velk::e2e
