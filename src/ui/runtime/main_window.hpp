#pragma once

#include <QWidget>
#include <functional>

namespace velk {

inline constexpr int window_width = 320;
inline constexpr int window_height = 580;

// The one window: fixed inner size, constant title. A close request never
// closes it; it is handed on so the update logic can quit in order.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(QWidget* content, std::function<void()> on_close_request);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> on_close_request_;
};

}  // namespace velk
