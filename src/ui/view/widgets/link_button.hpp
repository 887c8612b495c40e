#pragma once

#include <QString>
#include <string_view>

#include "ui/view/widgets/message_button.hpp"

namespace velk {

// A flat text button, 44 high, its label's sides its own: primary at rest,
// the text colour under the pointer.
class LinkButton : public MessageButton {
    Q_OBJECT
public:
    LinkButton(std::string_view label, Message message, Dispatch dispatch,
               QWidget* parent = nullptr);

    QSize sizeHint() const override;
    AccessibleTraits accessible_traits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown_;
};

}  // namespace velk
