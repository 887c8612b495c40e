#pragma once

#include <string_view>
#include <vector>

#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class ListRow;

// One value a choice page offers: its display name and the message that
// chooses it.
struct Choice {
    std::string_view label;
    Message message;
};

// A list of choices with the current one marked, and a note under it. Choosing
// keeps the page; the mark follows the state.
class ChoicePage : public PageView {
    Q_OBJECT
public:
    // Which row the state has chosen.
    using ChosenRow = std::size_t (*)(const AppState& state);

    ChoicePage(const std::vector<Choice>& choices, std::string_view note_text, ChosenRow chosen,
               const Dispatch& dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    std::vector<ListRow*> rows_;
    ChosenRow chosen_;
};

ChoicePage* protocol_page(const Dispatch& dispatch);
ChoicePage* obfuscation_page(const Dispatch& dispatch);

}  // namespace velk
