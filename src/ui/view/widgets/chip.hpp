#pragma once

#include <QWidget>
#include <string_view>

namespace velk {

class ChamferedPanel;
class TextLabel;

// A small upper-case label on a patch with cut corners: amber when on, grey
// when off.
class Chip : public QWidget {
    Q_OBJECT
public:
    Chip(std::string_view label, bool on, QWidget* parent = nullptr);

    void show_chip(std::string_view label, bool on);

private:
    TextLabel* label_;
    ChamferedPanel* panel_;
};

}  // namespace velk
