#include "ui/view/widgets/labelled_value.hpp"

#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {

QWidget* labelled_value(std::string_view caption, QWidget* value) {
    auto* block = new QWidget;
    auto* layout = flush_column(block, 8);
    layout->addWidget(new TextLabel(caption, TextStyle::Caption, ColourRole::Muted));
    layout->addWidget(value);
    return block;
}

}  // namespace velk
