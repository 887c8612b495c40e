#pragma once

#include <string_view>

#include "ui/view/widgets/message_button.hpp"

namespace velk {

// A 24 by 24 line icon in a 44 by 44 pressable area. The icon is muted and
// brightens to the text colour only while the pointer is over the icon itself.
class IconButton : public MessageButton {
    Q_OBJECT
public:
    // The document is one of the built-in icons (icons.hpp); the name is what
    // assistive technology reads for the icon.
    IconButton(std::string_view document, std::string_view name, Message message, Dispatch dispatch,
               QWidget* parent = nullptr);
};

}  // namespace velk
