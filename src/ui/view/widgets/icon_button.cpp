#include "ui/view/widgets/icon_button.hpp"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/view/theme/line_icon.hpp"
#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

// The documents are built in and the tests read every one, so a refusal here
// is a broken build: it stops the program rather than show a blank button.
LineIcon built_in_icon(std::string_view document) {
    Result<LineIcon> icon = read_line_icon(document);
    if (!icon) qFatal("%s", icon.error().c_str());
    return std::move(*icon);
}

// The icon's own area: hover is tracked here, not over the button's padding.
class IconArea : public QWidget {
public:
    explicit IconArea(std::string_view document) : icon_(built_in_icon(document)) {
        setFixedSize(theme::icon_size, theme::icon_size);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor tint = theme::colour(underMouse() ? ColourRole::Text : ColourRole::Muted);
        QPainter painter(this);
        paint_line_icon(painter, icon_, rect(), tint);
    }

private:
    LineIcon icon_;
};

}  // namespace

IconButton::IconButton(std::string_view document, std::string_view name, Message message,
                       Dispatch dispatch, QWidget* parent)
    : MessageButton(std::move(message), std::move(dispatch), parent) {
    setAccessibleName(theme::qt_text(name));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    const int padding = theme::icon_padding;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(new IconArea(document));
}

}  // namespace velk
