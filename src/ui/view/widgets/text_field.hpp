#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>

#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// A single-line input whose text lives in the state: every edit sends the
// whole new text, Enter sends the submit message. The border turns amber only
// while the field has the keyboard focus.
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

private:
    InputMessage on_input_;
    Message on_submit_;
    Dispatch dispatch_;
};

}  // namespace velk
