#pragma once

#include <QWidget>

#include "ui/view/pages/home_content.hpp"
#include "ui/view/widgets/accessibility.hpp"

namespace velk {

class ChamferedPanel;
class LongText;
class StatusDot;
class TextLabel;

// The Home panel: badge with the status symbol, title and subtitle on a
// cut-corner background in the colour of the status.
class StatusPanel : public QWidget, public Described {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // Touches only the parts that differ from what is shown. A change of
    // status after the first is announced to assistive technology, once.
    void show_look(const StatusLook& look);

    // A status bar named by its badge, its value what was last announced.
    AccessibleTraits accessible_traits() const override;

private:
    StatusDot* dot_;
    TextLabel* badge_;
    TextLabel* title_;
    LongText* subtitle_;
    ChamferedPanel* panel_;
    StatusKind kind_ = StatusKind::Unprotected;
    QString announced_;
};

}  // namespace velk
