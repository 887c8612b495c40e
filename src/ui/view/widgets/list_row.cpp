#include "ui/view/widgets/list_row.hpp"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {

ListRow::ListRow(QWidget* content, bool selected, Message message, Dispatch dispatch,
                 QWidget* parent)
    : MessageButton(std::move(message), std::move(dispatch), parent),
      content_(content),
      selected_(selected) {
    setFixedHeight(theme::list_row_height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, theme::colour(ColourRole::Text));
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(theme::side_inset, 0, theme::side_inset, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

ListRow::ListRow(std::string_view label, bool selected, Message message, Dispatch dispatch,
                 QWidget* parent)
    : ListRow(new TextLabel(label, TextStyle::Body), selected, std::move(message),
              std::move(dispatch), parent) {}

void ListRow::set_selected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void ListRow::paintEvent(QPaintEvent*) {
    // Held down, a row goes back to its resting colour until released.
    const ColourRole fill = selected_                   ? ColourRole::AmberDeep
                            : underMouse() && !isDown() ? ColourRole::SurfaceHover
                                                        : ColourRole::Surface;
    QPainter(this).fillRect(rect(), theme::colour(fill));
}

}  // namespace velk
