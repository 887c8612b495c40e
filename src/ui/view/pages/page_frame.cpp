#include "ui/view/pages/page_frame.hpp"

#include <QHBoxLayout>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

QWidget* header(Page page, QWidget* back) {
    auto* bar = new QWidget;
    bar->setFixedHeight(theme::header_height);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(theme::side_inset, 0, theme::side_inset, 0);
    layout->setSpacing(0);
    layout->addWidget(new TextLabel(page_title(page), TextStyle::PageTitle));
    layout->addStretch(1);
    layout->addWidget(back);
    return bar;
}

}  // namespace

PageFrame::PageFrame(Page page, PageView* body, const Dispatch& dispatch, QWidget* parent)
    : PageView(parent),
      body_(body),
      back_(new LinkButton("Back", Navigate{back_page(page)}, dispatch)) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::colour(ColourRole::Surface));
    colours.setColor(QPalette::WindowText, theme::colour(ColourRole::Text));
    setPalette(colours);

    auto* layout = flush_column(this);
    layout->addWidget(header(page, back_));
    layout->addWidget(divider());
    layout->addWidget(body_, 1);
}

void PageFrame::show_state(const AppState& state) {
    body_->show_state(state);
}

void PageFrame::go_back() {
    back_->click();
}

std::vector<QWidget*> PageFrame::tab_order() const {
    std::vector<QWidget*> controls = body_->tab_order();
    controls.push_back(back_);
    return controls;
}

}  // namespace velk
