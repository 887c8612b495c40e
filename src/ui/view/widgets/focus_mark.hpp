#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace velk {

// Where the keyboard focus is, once Tab or Shift+Tab has moved it: a 1 px
// amber outline 2 px outside the control, kept inside the window. A click
// anywhere, or the focus moving any other way, takes it away, so the window
// looks after mouse use as it always did. A text field shows its own amber
// border instead.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    // Drawn over the pages of the view, which must be its parent.
    explicit FocusMark(QWidget* view);

    // The control the keyboard has just moved the focus to.
    void mark(QWidget* control);
    QWidget* marked() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    // Sits around the control wherever its layout has put it.
    void follow();

    QPointer<QWidget> control_;
    // The control and its parents below the view: a move of any moves it.
    std::vector<QPointer<QWidget>> watched_;
};

}  // namespace velk
