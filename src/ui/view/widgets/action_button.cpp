#include "ui/view/widgets/action_button.hpp"

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/chamfered_panel.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

ChamferStyle panel_style(ActionKind kind) {
    if (kind == ActionKind::Primary) {
        return {{ColourRole::Success, ColourRole::Success},
                theme::button_cut,
                ChamferColours{ColourRole::AmberHover, ColourRole::AmberHover}};
    }
    return {{ColourRole::Surface, ColourRole::Line},
            theme::button_cut,
            ChamferColours{ColourRole::SurfaceHover, ColourRole::Muted}};
}

}  // namespace

ActionButton::ActionButton(std::string_view label, ActionKind kind, Message message,
                           Dispatch dispatch, QWidget* parent)
    : MessageButton(std::move(message), std::move(dispatch), parent) {
    auto* text =
        new TextLabel(label, TextStyle::ButtonLabel,
                      kind == ActionKind::Primary ? ColourRole::OnAmber : ColourRole::Text);
    text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* box = new QWidget;
    box->setFixedHeight(theme::action_button_height);
    flush_column(box)->addWidget(text, 0, Qt::AlignCenter);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(theme::qt_text(label));
    flush_column(this)->addWidget(new ChamferedPanel(box, panel_style(kind)));
}

}  // namespace velk
