#include "ui/runtime/main_window.hpp"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace velk {
namespace {

// A window under its title, where screen readers look for the title and the
// status bar; Qt reads a plain top-level widget as a mere container.
QAccessibleInterface* window_interface(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String(MainWindow::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

MainWindow::MainWindow(QWidget* content, std::function<void()> on_close_request)
    : on_close_request_(std::move(on_close_request)) {
    static const bool read_as_window = [] {
        QAccessible::installFactory(window_interface);
        return true;
    }();
    (void)read_as_window;
    setWindowTitle(QStringLiteral("velk"));
    setFixedSize(window_width, window_height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    on_close_request_();
}

}  // namespace velk
