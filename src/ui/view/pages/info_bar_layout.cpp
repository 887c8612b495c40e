#include "ui/view/pages/info_bar_layout.hpp"

#include <QWidget>
#include <algorithm>

#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

constexpr int least_height = 47;
constexpr int item_spacing = 24;

int height_at(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

}  // namespace

InfoBarLayout::InfoBarLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(theme::side_inset, 0, theme::side_inset, 0);
    setSpacing(item_spacing);
}

InfoBarLayout::~InfoBarLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void InfoBarLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

int InfoBarLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* InfoBarLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[index] : nullptr;
}

QLayoutItem* InfoBarLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[index];
    items_.erase(items_.begin() + index);
    return item;
}

int InfoBarLayout::one_line_width() const {
    int width = 0;
    for (const QLayoutItem* item : items_) width += item->sizeHint().width();
    return width + spacing() * std::max(0, count() - 1);
}

QSize InfoBarLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {one_line_width() + margins.left() + margins.right(), least_height};
}

QSize InfoBarLayout::minimumSize() const {
    return {0, least_height};
}

Qt::Orientations InfoBarLayout::expandingDirections() const {
    return {};
}

bool InfoBarLayout::hasHeightForWidth() const {
    return true;
}

int InfoBarLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void InfoBarLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int InfoBarLayout::arrange(const QRect& rect, bool place) const {
    if (items_.empty()) return least_height;
    const QRect room = rect.marginsRemoved(contentsMargins());
    // Each line: its items and its height.
    struct Line {
        std::vector<QLayoutItem*> items;
        int height = 0;
    };
    std::vector<Line> lines;
    if (one_line_width() <= room.width()) {
        lines.push_back({items_, 0});
    } else {
        lines.push_back({{items_.front()}, 0});
        lines.push_back({{items_.begin() + 1, items_.end()}, 0});
    }
    int content = 0;
    for (Line& line : lines) {
        for (QLayoutItem* item : line.items) {
            const int width = std::min(item->sizeHint().width(), room.width());
            line.height = std::max(line.height, height_at(*item, width));
        }
        content += line.height;
    }
    // The room around a single line, kept around any number of them.
    const int padding = least_height - items_.front()->sizeHint().height();
    const int height = std::max(least_height, content + padding);
    if (place) {
        int y = rect.top() + (rect.height() - content) / 2;
        for (const Line& line : lines) {
            int x = room.left();
            for (QLayoutItem* item : line.items) {
                const int width = std::min(item->sizeHint().width(), room.width());
                item->setGeometry(QRect(x, y, width, height_at(*item, width)));
                x += width + spacing();
            }
            y += line.height;
        }
    }
    return height;
}

}  // namespace velk
