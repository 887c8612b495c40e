#pragma once

#include <QWidget>
#include <string_view>

#include "ui/view/widgets/accessibility.hpp"

namespace velk {

class ChamferedPanel;
class TextLabel;

// A small upper-case label on a patch with cut corners: amber when on, grey
// when off.
class Chip : public QWidget, public Described {
    Q_OBJECT
public:
    Chip(std::string_view label, bool on, QWidget* parent = nullptr);

    void show_chip(std::string_view label, bool on);
    // Read as its label, as stored.
    AccessibleTraits accessible_traits() const override;

private:
    TextLabel* label_;
    ChamferedPanel* panel_;
};

}  // namespace velk
