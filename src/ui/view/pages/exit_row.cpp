#include "ui/view/pages/exit_row.hpp"

#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

constexpr int country_width = 34;

}  // namespace

ExitRow::ExitRow(const ExitEntry& entry, bool selected, Message message, Dispatch dispatch,
                 QWidget* parent)
    : ListRow(new QWidget, selected, std::move(message), std::move(dispatch), parent),
      country_(new TextLabel(entry.country_code, TextStyle::MonoSmall, ColourRole::Muted)),
      city_(new TextLabel(entry.city, TextStyle::Body)),
      latency_(new TextLabel(entry.latency, TextStyle::MonoSmall, ColourRole::Muted)) {
    country_->setFixedWidth(country_width);
    latency_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = flush_row(content(), 16);
    layout->addWidget(country_);
    layout->addWidget(city_);
    layout->addStretch(1);
    layout->addWidget(latency_);
}

AccessibleTraits ExitRow::accessible_traits() const {
    AccessibleTraits traits = ListRow::accessible_traits();
    traits.name = QString::fromStdString(city_->text());
    traits.value = QString::fromStdString(country_->text() + ", " + latency_->text());
    return traits;
}

void ExitRow::show_entry(const ExitEntry& entry) {
    country_->set_text(entry.country_code);
    city_->set_text(entry.city);
    latency_->set_text(entry.latency);
}

}  // namespace velk
