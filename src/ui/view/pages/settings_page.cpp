#include "ui/view/pages/settings_page.hpp"

#include <QVBoxLayout>

#include "ui/view/pages/settings_content.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/chip.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/settings_row.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "ui/view/widgets/value_text.hpp"

namespace velk {

SettingsPage::SettingsPage(const Dispatch& dispatch, QWidget* parent)
    : PageView(parent),
      protocol_(value_text("")),
      obfuscation_(value_text("")),
      port_forwarding_(new Chip(on_off_label(false), false)) {
    auto* quit_box = new QWidget;
    auto* quit_layout = new QVBoxLayout(quit_box);
    const int inset = theme::side_inset;
    quit_layout->setContentsMargins(inset, inset, inset, inset);
    quit_layout->addWidget(new ActionButton("Quit", ActionKind::Secondary, Quit{}, dispatch));

    auto* layout = flush_column(this);
    layout->addWidget(divided_list({
        new SettingsRow("Protocol", protocol_, Navigate{Page::Protocol}, dispatch),
        new SettingsRow("Obfuscation", obfuscation_, Navigate{Page::Obfuscation}, dispatch),
        new SettingsRow("Port forwarding", port_forwarding_, Navigate{Page::PortForwarding},
                        dispatch),
        new SettingsRow("App info", value_text(app_version), Navigate{Page::AppInfo}, dispatch),
    }));
    layout->addStretch(1);
    layout->addWidget(quit_box);
}

void SettingsPage::show_state(const AppState& state) {
    protocol_->set_text(protocol_label(state.protocol));
    obfuscation_->set_text(obfuscation_label(state.obfuscation));
    port_forwarding_->show_chip(on_off_label(state.port_forwarding), state.port_forwarding);
}

}  // namespace velk
