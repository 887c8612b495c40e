#include "ui/view/pages/exit_page.hpp"

#include "ui/view/pages/exit_row.hpp"
#include "ui/view/pages/known_exits.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"

namespace velk {

ExitPage::ExitPage(const Dispatch& dispatch, QWidget* parent) : PageView(parent) {
    for (std::size_t i = 0; i < known_exits.size(); ++i) {
        rows_.push_back(new ExitRow(known_exits[i], false, ExitChosen{i}, dispatch));
        rows_.back()->make_choice();
    }
    auto* layout = flush_column(this);
    layout->addWidget(divided_list(std::vector<QWidget*>(rows_.begin(), rows_.end())));
    layout->addStretch(1);
}

void ExitPage::show_state(const AppState& state) {
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->set_selected(i == state.selected_exit);
}

}  // namespace velk
