#pragma once

#include <QWidget>

#include "ui/view/pages/home_content.hpp"

namespace velk {

class ChamferedPanel;
class LongText;
class StatusDot;
class TextLabel;

// The Home panel: badge with the status symbol, title and subtitle on a
// cut-corner background in the colour of the status.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // Touches only the parts that differ from what is shown.
    void show_look(const StatusLook& look);

private:
    StatusDot* dot_;
    TextLabel* badge_;
    TextLabel* title_;
    LongText* subtitle_;
    ChamferedPanel* panel_;
};

}  // namespace velk
