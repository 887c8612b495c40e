#include "ui/view/pages/connection_toggle.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/view/pages/home_content.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/device_pixels.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

constexpr int knob_size = 40;
constexpr int track_padding = 12;
constexpr int spacing = 16;
constexpr int label_padding = 16;

QPainterPath pill(const QRectF& rect) {
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

class Knob : public QWidget {
public:
    explicit Knob(const ConnectionToggle& toggle) : toggle_(toggle) {
        setFixedSize(knob_size, knob_size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColourRole colour = toggle_.is_on() ? ColourRole::Success : ColourRole::Slate;
        painter.fillPath(pill(rect()), theme::colour(colour));
    }

private:
    const ConnectionToggle& toggle_;
};

}  // namespace

ConnectionToggle::ConnectionToggle(Dispatch dispatch, QWidget* parent)
    : MessageButton(ToggleConnection{}, std::move(dispatch), parent),
      knob_(new Knob(*this)),
      label_box_(new QWidget),
      label_(new TextLabel(toggle_label(false), TextStyle::ButtonLabel, ColourRole::Text)) {
    setFixedHeight(theme::header_height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* label_layout = new QHBoxLayout(label_box_);
    label_layout->setSpacing(0);
    label_layout->addWidget(label_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(track_padding, 0, track_padding, 0);
    layout->setSpacing(spacing);
    layout->addWidget(knob_);
    layout->addWidget(label_box_);
    arrange();
}

void ConnectionToggle::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    arrange();
    tell_checked_changed(*this);
}

// The knob travels to the far end by reversing the row; the label keeps its
// padding on the side away from the knob.
void ConnectionToggle::arrange() {
    label_->set_text(toggle_label(on_));
    label_box_->layout()->setContentsMargins(on_ ? label_padding : 0, 0, on_ ? 0 : label_padding,
                                             0);
    static_cast<QBoxLayout*>(layout())->setDirection(on_ ? QBoxLayout::RightToLeft
                                                         : QBoxLayout::LeftToRight);
    knob_->update();
    update();
}

AccessibleTraits ConnectionToggle::accessible_traits() const {
    AccessibleTraits traits;
    // Qt has no switch role; a check box is read with its state everywhere.
    traits.role = QAccessible::CheckBox;
    traits.name = QStringLiteral("Connection");
    traits.checked = on_;
    return traits;
}

void ConnectionToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = snapped(painter, rect());
    const qreal line = hairline(painter);
    const ColourRole border = on_ ? ColourRole::Success : ColourRole::Line;
    painter.fillPath(pill(outer), theme::colour(border));
    painter.fillPath(pill(outer.adjusted(line, line, -line, -line)),
                     theme::colour(ColourRole::Surface));
}

}  // namespace velk
