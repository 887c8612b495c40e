#include "ui/view/widgets/message_button.hpp"

#include <QKeyEvent>

namespace velk {

MessageButton::MessageButton(Message message, Dispatch dispatch, QWidget* parent)
    : QAbstractButton(parent), message_(std::move(message)), dispatch_(std::move(dispatch)) {
    connect(this, &QAbstractButton::clicked, this, [this] { dispatch_(message_); });
}

void MessageButton::set_message(Message message) {
    message_ = std::move(message);
}

void MessageButton::keyPressEvent(QKeyEvent* event) {
    // Space is the toolkit's own; Enter does the same here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

AccessibleTraits MessageButton::accessible_traits() const {
    return {};
}

// No look of its own: no background, border or change on hover or press.
void MessageButton::paintEvent(QPaintEvent*) {}

}  // namespace velk
