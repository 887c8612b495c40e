#include "ui/view/widgets/divider.hpp"

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/flush_layout.hpp"

namespace velk {

QWidget* divider() {
    auto* rule = new QWidget;
    rule->setFixedHeight(theme::rule_thickness);
    rule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, theme::colour(ColourRole::Rule));
    rule->setPalette(colours);
    return rule;
}

QWidget* divided_list(const std::vector<QWidget*>& rows) {
    auto* list = new QWidget;
    list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = flush_column(list);
    layout->addWidget(divider());
    for (QWidget* row : rows) {
        layout->addWidget(row);
        layout->addWidget(divider());
    }
    return list;
}

}  // namespace velk
