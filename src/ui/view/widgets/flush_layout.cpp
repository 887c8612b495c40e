#include "ui/view/widgets/flush_layout.hpp"

namespace velk {
namespace {

template <class Layout>
Layout* flush(QWidget* widget, int spacing) {
    auto* layout = new Layout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

QVBoxLayout* flush_column(QWidget* widget, int spacing) {
    return flush<QVBoxLayout>(widget, spacing);
}

QHBoxLayout* flush_row(QWidget* widget, int spacing) {
    return flush<QHBoxLayout>(widget, spacing);
}

}  // namespace velk
