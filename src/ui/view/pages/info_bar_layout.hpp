#pragma once

#include <QLayout>
#include <vector>

namespace velk {

// How the texts along the foot of Home share the window's width: side by side,
// 24 apart and 16 in from both edges, while they fit on one line. When they do
// not, the first (the address) takes lines of its own, breaking inside only
// where even a whole line is too narrow, and the others follow side by side on
// the line under it. The bar is at least 47 high, its lines centred in it.
class InfoBarLayout : public QLayout {
public:
    explicit InfoBarLayout(QWidget* parent);
    ~InfoBarLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in the rectangle when `place` is set; the height the
    // bar needs at the rectangle's width either way.
    int arrange(const QRect& rect, bool place) const;
    int one_line_width() const;

    std::vector<QLayoutItem*> items_;
};

}  // namespace velk
