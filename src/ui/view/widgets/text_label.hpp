#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/view/theme/colour_role.hpp"
#include "ui/view/theme/text_style.hpp"
#include "ui/view/widgets/accessibility.hpp"

class QPainter;

namespace velk {

// The absolute height of one line in the style, in whole pixels.
int line_height(TextStyle style);

// The lines a wrapping text breaks into at the width, each with the spaces
// that end it.
std::vector<QString> wrapped_lines(const QString& text, TextStyle style, qreal width);

// Draws plain text in lines of the style's absolute height, each line's glyphs
// centred vertically in it. Nothing in the text is ever read as markup.
void paint_text(QPainter& painter, const QRectF& box, const QString& text, TextStyle style,
                const QColor& colour, bool wraps);

// A text in one of the theme's styles. Without a colour of its own it takes the
// surrounding widget's text colour. Changing the text repaints it; the layout
// is asked again only when its size changes (a ticking clock never relayouts).
class TextLabel : public QWidget, public Described {
    Q_OBJECT
public:
    TextLabel(std::string_view text, TextStyle style, std::optional<ColourRole> colour = {},
              QWidget* parent = nullptr);

    // Breaks lines at the width it is given instead of keeping one line:
    // between words, and inside a word wider than the line.
    void set_wrapping();

    void set_text(std::string_view text);
    void show_styled(const StyledText& styled);

    QString shown_text() const { return shown_; }
    // As stored, before any upper-casing for display.
    const std::string& text() const { return text_; }
    TextStyle style() const { return style_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    // Read as plain text, as stored.
    AccessibleTraits accessible_traits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QColor text_colour() const;
    // Called after the text shown has changed.
    virtual void text_replaced() {}

private:
    void apply(std::string_view text, TextStyle style, std::optional<ColourRole> colour);
    int natural_width() const;

    // Laying the text out is what a label costs; layouts and paints ask for the
    // same figures many times, so they are kept until the text or style changes.
    struct Measured {
        std::optional<int> natural_width;
        std::optional<int> laid_out_width;
        int lines = 1;
    };

    std::string text_;
    QString shown_;
    TextStyle style_;
    std::optional<ColourRole> colour_;
    bool wraps_ = false;
    mutable Measured measured_;
};

// A new label that breaks its text into lines at the width it gets.
TextLabel* wrapping_label(std::string_view text, TextStyle style,
                          std::optional<ColourRole> colour = {});

}  // namespace velk
