#include "ui/view/widgets/divider.hpp"

#include <QPainter>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/accessibility.hpp"
#include "ui/view/widgets/device_pixels.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/list_row.hpp"

namespace velk {
namespace {

// At a fractional display scale the toolkit gives a widget 1 logical pixel
// high one or two device pixels. The line keeps one thickness at its top; the
// rest of the place takes the colour of the row below, if there is one.
class Divider : public QWidget, public Described {
public:
    explicit Divider(const ListRow* below) : below_(below) {
        setFixedHeight(theme::rule_thickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A separator, so that screen readers count only the rows of a list.
    AccessibleTraits accessible_traits() const override {
        AccessibleTraits traits;
        traits.role = QAccessible::Separator;
        return traits;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (below_) painter.fillRect(rect(), theme::colour(below_->fill()));
        fill_rule(painter, rect(), theme::colour(ColourRole::Rule));
    }

private:
    const ListRow* below_;
};

}  // namespace

QWidget* divider() {
    return new Divider(nullptr);
}

QWidget* divided_list(const std::vector<QWidget*>& rows) {
    auto* list = new QWidget;
    list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = flush_column(list);
    for (QWidget* row : rows) {
        layout->addWidget(new Divider(qobject_cast<ListRow*>(row)));
        layout->addWidget(row);
    }
    layout->addWidget(divider());
    return list;
}

}  // namespace velk
