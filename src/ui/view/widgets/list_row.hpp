#pragma once

#include <QWidget>
#include <string_view>

#include "ui/view/theme/colour_role.hpp"
#include "ui/view/widgets/message_button.hpp"

namespace velk {

// A full-width pressable row, 44 high, content inset 16 at the sides. Texts in
// it that set no colour of their own are drawn in the text colour.
class ListRow : public MessageButton {
    Q_OBJECT
public:
    ListRow(QWidget* content, bool selected, Message message, Dispatch dispatch,
            QWidget* parent = nullptr);
    // A row whose content is one label in the body style.
    ListRow(std::string_view label, bool selected, Message message, Dispatch dispatch,
            QWidget* parent = nullptr);

    void set_selected(bool selected);
    bool is_selected() const { return selected_; }

    QWidget* content() const { return content_; }

    // Read by assistive technology beside the row's name: the value
    // element's text.
    void set_value_element(QWidget* value) { value_ = value; }
    // The row is one of a set of choices; whether it is the chosen one is read out.
    void make_choice() { choice_ = true; }
    AccessibleTraits accessible_traits() const override;

    // The background as drawn now: selected, under the pointer, or at rest.
    ColourRole fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Redraws the row and the line of pixels just above it, which a divider
    // there may draw in the row's colour.
    void refresh();

    QWidget* content_;
    bool selected_;
    QWidget* value_ = nullptr;
    bool choice_ = false;
};

}  // namespace velk
