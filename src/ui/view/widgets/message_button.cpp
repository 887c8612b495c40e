#include "ui/view/widgets/message_button.hpp"

namespace velk {

MessageButton::MessageButton(Message message, Dispatch dispatch, QWidget* parent)
    : QAbstractButton(parent), message_(std::move(message)), dispatch_(std::move(dispatch)) {
    connect(this, &QAbstractButton::clicked, this, [this] { dispatch_(message_); });
}

void MessageButton::set_message(Message message) {
    message_ = std::move(message);
}

// No look of its own: no background, border or change on hover or press.
void MessageButton::paintEvent(QPaintEvent*) {}

}  // namespace velk
