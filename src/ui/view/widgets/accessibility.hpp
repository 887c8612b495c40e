#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

namespace velk {

// How assistive technology (UI Automation on Windows, AT-SPI elsewhere) reads
// one of the widgets this program draws itself.
struct AccessibleTraits {
    QAccessible::Role role = QAccessible::Button;
    QString name;                 // empty: the widget's accessible name
    QString value;                // what it shows beside its name
    QString hint;                 // where pressing it leads, when its name does not say
    bool shows_children = false;  // a button's own label stays out of view
    std::optional<bool> checked;  // a switch, or one of a set of choices: on or off
};

// A widget that tells assistive technology what it is.
class Described {
public:
    virtual AccessibleTraits accessible_traits() const = 0;

protected:
    ~Described() = default;
};

// Makes every Described widget readable through Qt's accessibility; the
// toolkit asks it for each widget it does not know itself.
void install_accessibility();

// The name assistive technology reads for a widget, such as the text of a
// row's value element.
QString accessible_name(QWidget* widget);

// Tells assistive technology that a switch or choice turned on or off; Qt
// does so only for its own check boxes and radio buttons.
void tell_checked_changed(QWidget& widget);

}  // namespace velk
