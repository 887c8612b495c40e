#include "ui/runtime/main_window.hpp"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace velk {

MainWindow::MainWindow(QWidget* content, std::function<void()> on_close_request)
    : on_close_request_(std::move(on_close_request)) {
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
