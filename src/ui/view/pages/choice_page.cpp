#include "ui/view/pages/choice_page.hpp"

#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/list_row.hpp"
#include "ui/view/widgets/note.hpp"

namespace velk {

ChoicePage::ChoicePage(const std::vector<Choice>& choices, std::string_view note_text,
                       ChosenRow chosen, const Dispatch& dispatch, QWidget* parent)
    : PageView(parent), chosen_(chosen) {
    for (const Choice& choice : choices) {
        rows_.push_back(new ListRow(choice.label, false, choice.message, dispatch));
        rows_.back()->make_choice();
    }
    auto* layout = flush_column(this);
    layout->addWidget(divided_list(std::vector<QWidget*>(rows_.begin(), rows_.end())));
    layout->addWidget(note(note_text));
    layout->addStretch(1);
}

void ChoicePage::show_state(const AppState& state) {
    const std::size_t chosen = chosen_(state);
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->set_selected(i == chosen);
}

// The rows follow the order of the enumerations, so a value is its row.

ChoicePage* protocol_page(const Dispatch& dispatch) {
    std::vector<Choice> choices;
    for (const Protocol protocol : {Protocol::WireGuard, Protocol::OpenVPN}) {
        choices.push_back({protocol_label(protocol), ProtocolChosen{protocol}});
    }
    return new ChoicePage(
        choices, "WireGuard is faster. OpenVPN gets through more restrictive networks.",
        [](const AppState& state) { return static_cast<std::size_t>(state.protocol); }, dispatch);
}

ChoicePage* obfuscation_page(const Dispatch& dispatch) {
    std::vector<Choice> choices;
    for (const Obfuscation obfuscation :
         {Obfuscation::Off, Obfuscation::UdpOverTcp, Obfuscation::Shadowsocks, Obfuscation::Quic}) {
        choices.push_back({obfuscation_label(obfuscation), ObfuscationChosen{obfuscation}});
    }
    return new ChoicePage(
        choices, "Wraps tunnel traffic for networks that block VPNs. Unwrapped at the exit server.",
        [](const AppState& state) { return static_cast<std::size_t>(state.obfuscation); },
        dispatch);
}

}  // namespace velk
