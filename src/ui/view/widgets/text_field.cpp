#include "ui/view/widgets/text_field.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
#include <cmath>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/device_pixels.hpp"

namespace velk {
namespace {

constexpr int padding = 12;
// QLineEdit keeps this much room of its own inside the text margins.
constexpr int line_edit_margin = 2;

// Qt draws the text cursor by inverting what lies under it; with no width
// it draws none, and the field draws its own in the text colour.
class NoTextCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* no_text_cursor_style() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new NoTextCursorStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

TextField::TextField(std::string_view placeholder, std::string_view value, InputMessage on_input,
                     Message on_submit, Dispatch dispatch, QWidget* parent)
    : QLineEdit(theme::qt_text(value), parent),
      on_input_(std::move(on_input)),
      on_submit_(std::move(on_submit)),
      dispatch_(std::move(dispatch)) {
    setStyle(no_text_cursor_style());
    setPlaceholderText(theme::qt_text(placeholder));
    // Named by what it asks for, with or without text in it.
    setAccessibleName(theme::qt_text(placeholder));
    setFont(theme::font(TextStyle::FieldText));
    setFrame(false);
    setTextMargins(padding - line_edit_margin, 0, padding - line_edit_margin, 0);
    const int line = static_cast<int>(std::round(typeface(TextStyle::FieldText).line_height));
    setFixedHeight(line + 2 * padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, theme::colour(ColourRole::Well));
    colours.setColor(QPalette::Text, theme::colour(ColourRole::Text));
    colours.setColor(QPalette::PlaceholderText, theme::colour(ColourRole::Slate));
    colours.setColor(QPalette::Highlight, theme::colour(ColourRole::AmberDeep));
    colours.setColor(QPalette::HighlightedText, theme::colour(ColourRole::Text));
    setPalette(colours);

    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    blink_.setInterval(flash / 2);
    connect(&blink_, &QTimer::timeout, this, [this] {
        cursor_shown_ = !cursor_shown_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextField::wake_cursor);

    // textEdited, not textChanged: the state's own updates must not echo back.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { dispatch_(on_input_(text.toStdString())); });
    connect(this, &QLineEdit::returnPressed, this, [this] { dispatch_(on_submit_); });
}

void TextField::show_field(std::string_view value, Message on_submit) {
    on_submit_ = std::move(on_submit);
    const QString text = theme::qt_text(value);
    if (text != this->text()) setText(text);
}

void TextField::wake_cursor() {
    cursor_shown_ = hasFocus();
    // A flash time of zero means a cursor that does not blink.
    if (cursor_shown_ && blink_.interval() > 0) {
        blink_.start();
    } else {
        blink_.stop();
    }
    update();
}

void TextField::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    const bool by_key = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                        reason == Qt::ShortcutFocusReason;
    if (by_key) {
        // Qt selects the text of a field reached by key before it reports the
        // focus, and a screen reader that hears of the selection first takes
        // the field as already read out. Selected just after the report, the
        // field looks the same and is spoken.
        QFocusEvent unselected(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&unselected);
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
    } else {
        QLineEdit::focusInEvent(event);
    }
    wake_cursor();
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    wake_cursor();
}

void TextField::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(rect(), theme::colour(ColourRole::Well));
    QLineEdit::paintEvent(event);
    // Drawn last so the style's own panel cannot cover them.
    QPainter painter(this);
    if (cursor_shown_) {
        // Qt's cursor rectangle reaches 5 px left of the insertion point and
        // one below the line.
        const QRect around = cursorRect();
        fill_rule(painter, QRectF(around.left() + 5, around.top(), 1, around.height() - 1),
                  theme::colour(ColourRole::Text), Qt::Vertical);
    }
    const ColourRole border = hasFocus() ? ColourRole::Success : ColourRole::Line;
    draw_frame(painter, rect(), theme::colour(border));
}

}  // namespace velk
