#pragma once

#include <QWidget>
#include <optional>
#include <string_view>

#include "ui/view/theme/colour_role.hpp"
#include "ui/view/theme/text_style.hpp"

class QPainter;

namespace velk {

// Draws plain text in lines of the style's absolute height, each line's glyphs
// centred vertically in it. Nothing in the text is ever read as markup.
void paint_text(QPainter& painter, const QRectF& box, const QString& text, TextStyle style,
                const QColor& colour, bool wraps);

// A text in one of the theme's styles. Without a colour of its own it takes the
// surrounding widget's text colour. Changing the text repaints it; the layout
// is asked again only when its size changes (a ticking clock never relayouts).
class TextLabel : public QWidget {
    Q_OBJECT
public:
    TextLabel(std::string_view text, TextStyle style, std::optional<ColourRole> colour = {},
              QWidget* parent = nullptr);

    // Breaks lines at the width it is given instead of keeping one line.
    void set_wrapping();

    void set_text(std::string_view text);
    void show_styled(const StyledText& styled);

    QString shown_text() const { return shown_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(std::string_view text, TextStyle style, std::optional<ColourRole> colour);

    QString shown_;
    TextStyle style_;
    std::optional<ColourRole> colour_;
    bool wraps_ = false;
};

}  // namespace velk
