#pragma once

#include <QWidget>
#include <functional>

#include "ui/app_state.hpp"
#include "ui/message.hpp"

namespace velk {

using Dispatch = std::function<void(Message)>;

// The window's content: draws the current page from the state alone and sends
// every user action through dispatch.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(Dispatch dispatch, QWidget* parent = nullptr);

    // Brings the widgets in line with the state, touching only what changed.
    void show_state(const AppState& state);

private:
    Dispatch dispatch_;
};

}  // namespace velk
