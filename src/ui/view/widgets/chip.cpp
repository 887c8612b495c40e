#include "ui/view/widgets/chip.hpp"

#include <QHBoxLayout>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/chamfered_panel.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

constexpr int chip_height = 22;
constexpr int chip_padding = 8;

ColourRole label_colour(bool on) {
    return on ? ColourRole::Text : ColourRole::Muted;
}

ChamferStyle chip_style(bool on) {
    const ColourRole colour = on ? ColourRole::AmberDeep : ColourRole::SurfaceHover;
    return {{colour, colour}, theme::chip_cut, std::nullopt};
}

}  // namespace

Chip::Chip(std::string_view label, bool on, QWidget* parent)
    : QWidget(parent), label_(new TextLabel(label, TextStyle::Caption, label_colour(on))) {
    auto* box = new QWidget;
    box->setFixedHeight(chip_height);
    auto* box_layout = new QHBoxLayout(box);
    box_layout->setContentsMargins(chip_padding, 0, chip_padding, 0);
    box_layout->addWidget(label_);

    panel_ = new ChamferedPanel(box, chip_style(on));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    flush_row(this)->addWidget(panel_);
}

AccessibleTraits Chip::accessible_traits() const {
    AccessibleTraits traits;
    traits.role = QAccessible::StaticText;
    traits.name = QString::fromStdString(label_->text());
    return traits;
}

void Chip::show_chip(std::string_view label, bool on) {
    label_->show_styled({std::string(label), TextStyle::Caption, label_colour(on)});
    panel_->set_style(chip_style(on));
}

}  // namespace velk
