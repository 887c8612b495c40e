#include "ui/view/widgets/accessibility.hpp"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace velk {
namespace {

class DescribedWidget : public QAccessibleWidget {
public:
    explicit DescribedWidget(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override { return traits().role; }

    QString text(QAccessible::Text kind) const override {
        const AccessibleTraits traits = this->traits();
        if (kind == QAccessible::Name && !traits.name.isEmpty()) return traits.name;
        if (kind == QAccessible::Value) return traits.value;
        // Screen readers speak the description after the name; the value
        // alone is not read over AT-SPI, which knows only numeric values.
        if (kind == QAccessible::Description) {
            if (traits.hint.isEmpty()) return traits.value;
            return traits.value.isEmpty() ? traits.hint : traits.value + ". " + traits.hint;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const AccessibleTraits traits = this->traits();
        if (traits.checked) {
            state.checkable = true;
            state.checked = *traits.checked;
        }
        if (const auto* button = pressable()) state.pressed = button->isDown();
        return state;
    }

    int childCount() const override {
        return shows_children() ? QAccessibleWidget::childCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        return shows_children() ? QAccessibleWidget::child(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return shows_children() ? QAccessibleWidget::indexOfChild(child) : -1;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (auto* button = pressable()) button->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // Asked afresh each time: the widget changes, and may be on its way out.
    AccessibleTraits traits() const {
        const auto* described = dynamic_cast<const Described*>(widget());
        return described ? described->accessible_traits() : AccessibleTraits{};
    }
    bool shows_children() const { return traits().shows_children; }
    QAbstractButton* pressable() const { return qobject_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* described_widget(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return dynamic_cast<const Described*>(widget) ? new DescribedWidget(widget) : nullptr;
}

}  // namespace

void install_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(described_widget);
        return true;
    }();
    (void)installed;
}

QString accessible_name(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

void tell_checked_changed(QWidget& widget) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(&widget, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace velk
