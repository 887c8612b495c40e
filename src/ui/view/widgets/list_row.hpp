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
    // Read after the value: where pressing the row leads.
    void set_hint(QString hint) { hint_ = std::move(hint); }
    // The row is one of a set of choices, chosen while selected.
    void make_choice() { kind_ = Kind::Choice; }
    // The row is a switch, on or off as set_on says; it never shows as selected.
    void make_switch() { kind_ = Kind::Switch; }
    void set_on(bool on);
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

    enum class Kind { Item, Choice, Switch };

    QWidget* content_;
    bool selected_;
    QWidget* value_ = nullptr;
    QString hint_;
    Kind kind_ = Kind::Item;
    bool on_ = false;
};

}  // namespace velk
