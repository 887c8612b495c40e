#include "ui/view/widgets/list_row.hpp"

#include <QEvent>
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
    connect(this, &QAbstractButton::pressed, this, &ListRow::refresh);
    connect(this, &QAbstractButton::released, this, &ListRow::refresh);
}

ListRow::ListRow(std::string_view label, bool selected, Message message, Dispatch dispatch,
                 QWidget* parent)
    : ListRow(new TextLabel(label, TextStyle::Body), selected, std::move(message),
              std::move(dispatch), parent) {
    setAccessibleName(theme::qt_text(label));
}

void ListRow::set_selected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    refresh();
    if (kind_ == Kind::Choice) tell_checked_changed(*this);
}

void ListRow::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    tell_checked_changed(*this);
}

AccessibleTraits ListRow::accessible_traits() const {
    AccessibleTraits traits;
    if (value_) traits.value = accessible_name(value_);
    traits.hint = hint_;
    switch (kind_) {
        case Kind::Item:
            traits.role = QAccessible::ListItem;
            break;
        case Kind::Choice:
            traits.role = QAccessible::RadioButton;
            traits.checked = selected_;
            break;
        case Kind::Switch:
            traits.role = QAccessible::CheckBox;
            traits.checked = on_;
            break;
    }
    return traits;
}

ColourRole ListRow::fill() const {
    if (selected_) return ColourRole::AmberDeep;
    // Held down, a row goes back to its resting colour until released.
    return underMouse() && !isDown() ? ColourRole::SurfaceHover : ColourRole::Surface;
}

void ListRow::refresh() {
    update();
    if (QWidget* parent = parentWidget()) {
        const QRect place = geometry();
        parent->update(place.x(), place.y() - theme::rule_thickness, place.width(),
                       theme::rule_thickness);
    }
}

bool ListRow::event(QEvent* event) {
    const bool handled = MessageButton::event(event);
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) refresh();
    return handled;
}

void ListRow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), theme::colour(fill()));
}

}  // namespace velk
