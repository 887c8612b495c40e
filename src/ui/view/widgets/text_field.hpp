#pragma once

#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// A single-line input whose text lives in the state: every edit sends the
// whole new text, Enter sends the submit message. The border turns amber only
// while the field has the keyboard focus; the text cursor is drawn in the text
// colour.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    using InputMessage = std::function<Message(std::string text)>;

    TextField(std::string_view placeholder, std::string_view value, InputMessage on_input,
              Message on_submit, Dispatch dispatch, QWidget* parent = nullptr);

    // Brings the field in line with the state. The text is replaced only when
    // it differs, so the cursor stays where the user left it while typing.
    void show_field(std::string_view value, Message on_submit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the cursor at once and starts its blinking afresh, as after every
    // key press.
    void wake_cursor();

    InputMessage on_input_;
    Message on_submit_;
    Dispatch dispatch_;
    QTimer blink_;
    bool cursor_shown_ = false;
};

}  // namespace velk
