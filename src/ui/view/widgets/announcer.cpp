#include "ui/view/widgets/announcer.hpp"

#include <QAccessible>

namespace velk {

Announcer::Announcer(QWidget* window) : QWidget(window) {
    hide();
}

void Announcer::say(const QString& text) {
    text_ = text;
    // A notification that appears is spoken over AT-SPI; UI Automation
    // hears of a new text through the value change.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
}

AccessibleTraits Announcer::accessible_traits() const {
    AccessibleTraits traits;
    traits.role = QAccessible::Notification;
    traits.name = text_;
    return traits;
}

void announce(QWidget& source, const QString& text) {
    QWidget* window = source.window();
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer) announcer = new Announcer(window);
    announcer->say(text);
}

}  // namespace velk
