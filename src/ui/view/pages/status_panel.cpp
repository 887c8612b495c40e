#include "ui/view/pages/status_panel.hpp"

#include <QVBoxLayout>

#include "ui/view/pages/status_dot.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/announcer.hpp"
#include "ui/view/widgets/chamfered_panel.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/long_text.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

constexpr StatusKind initial_kind = StatusKind::Unprotected;
constexpr int padding = 32;
// The title may reach this far into the right padding, so that a clock of
// 100 hours and more keeps its digits on one line.
constexpr int title_overhang = 16;

ChamferStyle panel_style(StatusKind kind, bool corner_marks) {
    const ColourRole colour = panel_colour(kind);
    return {{colour, colour}, theme::status_cut, std::nullopt, corner_marks};
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent)
    : QWidget(parent),
      dot_(new StatusDot(initial_kind)),
      badge_(new TextLabel(badge_text(initial_kind), TextStyle::Caption, ColourRole::Muted)),
      title_(wrapping_label("", TextStyle::Display)),
      subtitle_(new LongText("", TextStyle::Small)) {
    auto* badge = new QWidget;
    auto* badge_layout = flush_row(badge, 8);
    badge_layout->addWidget(dot_);
    badge_layout->addWidget(badge_);

    auto* subtitle = new QWidget;
    flush_row(subtitle)->addWidget(subtitle_);
    subtitle->layout()->setContentsMargins(0, 0, title_overhang, 0);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(padding, padding, padding - title_overhang, 24);
    column->setSpacing(0);
    column->addWidget(badge);
    column->addSpacing(16);
    column->addWidget(title_);
    column->addSpacing(8);
    column->addWidget(subtitle);

    panel_ = new ChamferedPanel(content, panel_style(initial_kind, false));
    flush_column(this)->addWidget(panel_);
}

void StatusPanel::show_look(const StatusLook& look) {
    kind_ = look.kind;
    panel_->set_style(panel_style(look.kind, look.corner_marks));
    dot_->set_kind(look.kind);
    badge_->set_text(badge_text(look.kind));
    title_->show_styled(look.title);
    subtitle_->show_styled(look.subtitle);

    const QString announcement = QString::fromStdString(status_announcement(look));
    if (announcement == announced_) return;
    const bool first = announced_.isNull();
    announced_ = announcement;
    // The page shown afresh is read as a whole; only a change on it is told.
    if (!first) announce(*this, announcement, AnnouncementKind::Status);
}

AccessibleTraits StatusPanel::accessible_traits() const {
    const std::string_view badge = badge_text(kind_);
    AccessibleTraits traits;
    traits.role = QAccessible::StatusBar;
    traits.name = theme::qt_text(badge);
    traits.value = announced_;
    traits.shows_children = true;
    return traits;
}

}  // namespace velk
