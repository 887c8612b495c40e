#pragma once

#include <QString>
#include <QWidget>

#include "platform/screen_reader_notification.hpp"
#include "ui/view/widgets/accessibility.hpp"

namespace velk {

// The window's voice for assistive technology: never drawn, it carries the
// last announcement.
class Announcer : public QWidget, public Described {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void say(const QString& text, AnnouncementKind kind);

    // A notification named by what it says.
    AccessibleTraits accessible_traits() const override;

private:
    QString text_;
};

// Tells the user of a change they must know of at once, wherever the keyboard
// focus is: a new status, an account result, a failure. Said through the
// Announcer of the window that shows `source`.
void announce(QWidget& source, const QString& text, AnnouncementKind kind);

}  // namespace velk
