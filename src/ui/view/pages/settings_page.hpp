#pragma once

#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class Chip;
class TextLabel;

// The body of the Settings page: the four settings with their current values,
// each leading to its page, and "Quit" at the foot of the window.
class SettingsPage : public PageView {
    Q_OBJECT
public:
    explicit SettingsPage(const Dispatch& dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    TextLabel* protocol_;
    TextLabel* obfuscation_;
    Chip* port_forwarding_;
};

}  // namespace velk
