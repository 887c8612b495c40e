#include "ui/view/widgets/settle_layouts.hpp"

#include <QLayout>
#include <QWidget>

namespace velk {

void settle_layouts(QWidget& top) {
    // Each widget comes before everything inside it, so backwards every layout is redone before
    // the one around it takes up its new size. A layout with nothing to redo returns at once.
    const QList<QWidget*> inside = top.findChildren<QWidget*>();
    for (auto widget = inside.crbegin(); widget != inside.crend(); ++widget)
        if (QLayout* layout = (*widget)->layout()) layout->activate();
    if (QLayout* layout = top.layout()) layout->activate();
}

}  // namespace velk
