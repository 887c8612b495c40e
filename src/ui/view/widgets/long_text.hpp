#pragma once

#include "ui/view/widgets/text_label.hpp"

namespace velk {

// A wrapping text that is never cut. Given the height its lines need, it is a
// plain paragraph. Given less, it shows as many whole lines as fit and scrolls
// through the rest a line at a time (wheel, or arrow and page keys once
// focused, which Tab can then do), a slim bar at its right showing where the
// lines in view lie.
class LongText : public TextLabel {
    Q_OBJECT
public:
    LongText(std::string_view text, TextStyle style, std::optional<ColourRole> colour = {},
             QWidget* parent = nullptr);

    int lines() const;
    int lines_in_view() const;
    int first_line_in_view() const { return first_line_; }
    void scroll_to_line(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void text_replaced() override;

private:
    bool scrolls() const { return lines_in_view() < lines(); }
    // The width the lines are laid out at: less the bar's room while scrolling.
    int text_width() const;
    void follow_size();

    int first_line_ = 0;
};

}  // namespace velk
