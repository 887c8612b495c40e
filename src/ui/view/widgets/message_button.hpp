#pragma once

#include <QAbstractButton>

#include "ui/view/widgets/accessibility.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// A pressable area that sends a fresh copy of its message at every press, by
// pointer, Space or Enter. Subclasses draw it; content placed in its layout
// sets its size.
class MessageButton : public QAbstractButton, public Described {
    Q_OBJECT
public:
    MessageButton(Message message, Dispatch dispatch, QWidget* parent = nullptr);

    // For a message that carries a copy of the state, such as a field's text.
    void set_message(Message message);
    const Message& message() const { return message_; }

    // A button under its accessible name; kinds of their own say more.
    AccessibleTraits accessible_traits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Message message_;
    Dispatch dispatch_;
};

}  // namespace velk
