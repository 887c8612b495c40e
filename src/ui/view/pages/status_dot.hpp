#pragma once

#include <QWidget>

#include "ui/view/pages/status_kind.hpp"

namespace velk {

// The 9 by 9 symbol of a status: a ring, a disc or a triangle.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(StatusKind kind, QWidget* parent = nullptr);

    void set_kind(StatusKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusKind kind_;
};

}  // namespace velk
