#include "main/first_paint.hpp"

#include <QEvent>
#include <QWindow>

namespace velk {
namespace {

// Watches the window's surface until its first exposure, then queues the work behind the
// paint that exposure brings, and goes.
class FirstExposure : public QObject {
public:
    FirstExposure(QWindow* surface, std::function<void()> work)
        : QObject(surface), work_(std::move(work)) {
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    work_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

void run_after_first_paint(QWidget& window, std::function<void()> work) {
    new FirstExposure(window.windowHandle(), std::move(work));
}

}  // namespace velk
