#include "ui/view/pages/port_forwarding_page.hpp"

#include "ui/view/pages/settings_content.hpp"
#include "ui/view/widgets/chip.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/list_row.hpp"
#include "ui/view/widgets/note.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {

PortForwardingPage::PortForwardingPage(const Dispatch& dispatch, QWidget* parent)
    : PageView(parent),
      row_(new ListRow(new QWidget, false, PortForwardingToggled{}, dispatch)),
      chip_(new Chip(on_off_label(false), false)) {
    row_->setAccessibleName("Forward a port");
    row_->make_switch();
    auto* row_layout = flush_row(row_->content());
    row_layout->addWidget(new TextLabel("Forward a port", TextStyle::Body), 0, Qt::AlignVCenter);
    row_layout->addStretch(1);
    row_layout->addWidget(chip_, 0, Qt::AlignVCenter);

    auto* layout = flush_column(this);
    layout->addWidget(divided_list({row_}));
    layout->addWidget(note("No port assigned. The exit server assigns one when the tunnel is up."));
    layout->addStretch(1);
}

void PortForwardingPage::show_state(const AppState& state) {
    chip_->show_chip(on_off_label(state.port_forwarding), state.port_forwarding);
    row_->set_on(state.port_forwarding);
}

}  // namespace velk
