#pragma once

#include <QWidget>
#include <vector>

#include "ui/app_state.hpp"

namespace velk {

// A page, or a page's body, that brings its widgets in line with each new
// state. A body with nothing to show keeps this empty default.
class PageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void show_state(const AppState& state);

    // The controls Tab visits, in reading order: top to bottom, then left to
    // right, as laid out now.
    virtual std::vector<QWidget*> tab_order() const;
};

}  // namespace velk
