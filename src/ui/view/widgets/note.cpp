#include "ui/view/widgets/note.hpp"

#include <QVBoxLayout>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {

QWidget* note(std::string_view text) {
    TextLabel* paragraph = wrapping_label(text, TextStyle::Small, ColourRole::Muted);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    const int inset = theme::side_inset;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(paragraph);
    return box;
}

}  // namespace velk
