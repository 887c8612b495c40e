#include "ui/view/widgets/icon_button.hpp"

#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

// The icon's own area: hover is tracked here, not over the button's padding.
class SvgIcon : public QWidget {
public:
    explicit SvgIcon(std::string_view svg)
        : svg_(QByteArray(svg.data(), static_cast<qsizetype>(svg.size()))) {
        setFixedSize(theme::icon_size, theme::icon_size);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor tint = theme::colour(underMouse() ? ColourRole::Text : ColourRole::Muted);
        QByteArray document = svg_;
        document.replace("currentColor", tint.name().toLatin1());
        QSvgRenderer renderer(document);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, rect());
    }

private:
    QByteArray svg_;
};

}  // namespace

IconButton::IconButton(std::string_view svg, std::string_view name, Message message,
                       Dispatch dispatch, QWidget* parent)
    : MessageButton(std::move(message), std::move(dispatch), parent) {
    setAccessibleName(theme::qt_text(name));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    const int padding = theme::icon_padding;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(new SvgIcon(svg));
}

}  // namespace velk
