#include "ui/view/pages/home_page.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/view/pages/connection_toggle.hpp"
#include "ui/view/pages/exit_row.hpp"
#include "ui/view/pages/home_content.hpp"
#include "ui/view/pages/info_bar_layout.hpp"
#include "ui/view/pages/status_panel.hpp"
#include "ui/view/theme/icons.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/icon_button.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

QWidget* home_header(const Dispatch& dispatch) {
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    // The icon buttons' own padding of 10 brings the right-hand icon 16 from
    // the edge, as the wordmark is on the left.
    layout->setContentsMargins(theme::side_inset, 8, 6, 8);
    layout->setSpacing(0);
    layout->addWidget(new TextLabel("velk", TextStyle::Wordmark, ColourRole::Text));
    layout->addStretch(1);
    layout->addWidget(new IconButton(account_icon, "Account", Navigate{Page::Account}, dispatch));
    layout->addWidget(
        new IconButton(settings_icon, "Settings", Navigate{Page::Settings}, dispatch));
    return header;
}

TextLabel* info_text() {
    return new TextLabel("", TextStyle::MonoSmall);
}

// The address may be long (a full IPv6 host); it alone may break inside.
TextLabel* address_text() {
    return wrapping_label("", TextStyle::MonoSmall);
}

}  // namespace

HomePage::HomePage(const Dispatch& dispatch, const Clock& clock, QWidget* parent)
    : PageView(parent),
      exit_row_(new ExitRow(known_exits[0], false, Navigate{Page::Exit}, dispatch)),
      status_panel_(new StatusPanel),
      toggle_(new ConnectionToggle(dispatch)),
      address_(address_text()),
      protocol_(info_text()),
      port_(info_text()),
      throughput_(info_text()),
      clock_(clock) {
    exit_row_->set_hint("Opens the exit list");
    // The free height is split 38:62 above and below the panel and switch.
    auto* main_area = new QWidget;
    auto* main_layout = new QVBoxLayout(main_area);
    main_layout->setContentsMargins(theme::side_inset, 0, theme::side_inset, 0);
    main_layout->setSpacing(0);
    main_layout->addStretch(38);
    main_layout->addWidget(status_panel_);
    main_layout->addSpacing(32);
    main_layout->addWidget(toggle_, 0, Qt::AlignHCenter);
    main_layout->addStretch(62);

    auto* info_bar = new QWidget;
    auto* info_layout = new InfoBarLayout(info_bar);
    for (TextLabel* text : {address_, protocol_, port_, throughput_}) info_layout->addWidget(text);

    auto* layout = flush_column(this);
    layout->addWidget(home_header(dispatch));
    layout->addWidget(divided_list({exit_row_}));
    layout->addWidget(main_area, 1);
    layout->addWidget(divider());
    layout->addWidget(info_bar);
}

void HomePage::show_state(const AppState& state) {
    exit_row_->show_entry(known_exits[state.selected_exit]);
    // The switch first: a screen reader cuts short what it says for the
    // switch when the status that follows is announced, not the other way.
    toggle_->set_on(toggle_on(state));
    status_panel_->show_look(status_look(state, clock_.unix_now()));
    const InfoBar info = info_bar(state);
    address_->show_styled(info.address);
    protocol_->show_styled(info.protocol);
    port_->show_styled(info.port);
    throughput_->show_styled(info.throughput);
}

}  // namespace velk
