#include "ui/view/widgets/settings_row.hpp"

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "ui/view/widgets/value_text.hpp"

namespace velk {

SettingsRow::SettingsRow(std::string_view label, QWidget* value, Message message, Dispatch dispatch,
                         QWidget* parent)
    : ListRow(new QWidget, false, std::move(message), std::move(dispatch), parent) {
    setAccessibleName(theme::qt_text(label));
    set_value_element(value);
    auto* layout = flush_row(content(), 16);
    layout->addWidget(new TextLabel(label, TextStyle::Body), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(value, 0, Qt::AlignVCenter);
    layout->addWidget(value_text("\u203a"), 0, Qt::AlignVCenter);
}

}  // namespace velk
