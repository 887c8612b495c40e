#pragma once

#include <string_view>

#include "ui/view/widgets/message_button.hpp"

namespace velk {

enum class ActionKind { Primary, Secondary };

// A full-width button 40 high on a panel with cut corners; the panel alone
// changes colour under the pointer, pressing changes nothing.
class ActionButton : public MessageButton {
    Q_OBJECT
public:
    ActionButton(std::string_view label, ActionKind kind, Message message, Dispatch dispatch,
                 QWidget* parent = nullptr);
};

}  // namespace velk
