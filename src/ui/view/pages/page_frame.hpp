#pragma once

#include "ui/page.hpp"
#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"
#include "ui/view/widgets/message_button.hpp"

namespace velk {

// Every page but Home: its title and a Back link in a 56-high header, a
// divider, then the body, all on the surface colour.
class PageFrame : public PageView {
    Q_OBJECT
public:
    PageFrame(Page page, PageView* body, const Dispatch& dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;
    // The body's controls, then Back.
    std::vector<QWidget*> tab_order() const override;
    // As a press of Back.
    void go_back();

private:
    PageView* body_;
    MessageButton* back_;
};

}  // namespace velk
