#include "ui/view/widgets/announcer.hpp"

#include <QAccessible>

namespace velk {

Announcer::Announcer(QWidget* window) : QWidget(window) {
    hide();
}

void Announcer::say(const QString& text, AnnouncementKind kind) {
    text_ = text;
    // A notification that appears is spoken over AT-SPI.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // On Windows the window raises a UI Automation notification of the announcement's kind. Qt
    // 6.4 turns a new text value into a notification of its own, always of one kind, or, where
    // Windows has none, into a property change: so the value changes only where the system did
    // not take the notification, and a screen reader hears each announcement once.
    if (notify_screen_readers(window()->internalWinId(), text.toStdString(), kind)) return;
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
}

AccessibleTraits Announcer::accessible_traits() const {
    AccessibleTraits traits;
    traits.role = QAccessible::Notification;
    traits.name = text_;
    return traits;
}

void announce(QWidget& source, const QString& text, AnnouncementKind kind) {
    QWidget* window = source.window();
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer) announcer = new Announcer(window);
    announcer->say(text, kind);
}

}  // namespace velk
