#pragma once

#include "ui/view/widgets/message_button.hpp"

namespace velk {

class TextLabel;

// The switch on Home: a pill with a round knob and a label. Off, the knob sits
// left of "Connect"; on, right of "Disconnect". Every press sends
// ToggleConnection, whatever it shows.
class ConnectionToggle : public MessageButton {
    Q_OBJECT
public:
    explicit ConnectionToggle(Dispatch dispatch, QWidget* parent = nullptr);

    void set_on(bool on);
    bool is_on() const { return on_; }
    // A switch named after what it turns on and off; its label, which
    // says what pressing it will do, would read as the opposite state.
    AccessibleTraits accessible_traits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void arrange();

    bool on_ = false;
    QWidget* knob_;
    QWidget* label_box_;
    TextLabel* label_;
};

}  // namespace velk
