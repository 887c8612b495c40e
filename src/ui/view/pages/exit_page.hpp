#pragma once

#include <vector>

#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class ExitRow;

// The body of the Exit page: every known exit, the chosen one marked.
class ExitPage : public PageView {
    Q_OBJECT
public:
    explicit ExitPage(const Dispatch& dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    std::vector<ExitRow*> rows_;
};

}  // namespace velk
