#include "ui/view/pages/app_info_page.hpp"

#include <QHBoxLayout>

#include "ui/view/pages/settings_content.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/divider.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "ui/view/widgets/value_text.hpp"

namespace velk {

PageView* app_info_page() {
    // Both texts hang from one top edge; only the row as a whole is centred.
    auto* content = new QWidget;
    auto* content_layout = flush_row(content);
    content_layout->addWidget(new TextLabel("Version", TextStyle::Body), 0, Qt::AlignTop);
    content_layout->addStretch(1);
    content_layout->addWidget(value_text(app_version), 0, Qt::AlignTop);

    // No background of its own: the frame's surface shows through.
    auto* row = new QWidget;
    row->setFixedHeight(theme::list_row_height);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(theme::side_inset, 0, theme::side_inset, 0);
    row_layout->addWidget(content, 1, Qt::AlignVCenter);

    auto* page = new PageView;
    auto* layout = flush_column(page);
    layout->addWidget(divided_list({row}));
    layout->addStretch(1);
    return page;
}

}  // namespace velk
