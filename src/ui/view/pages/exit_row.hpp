#pragma once

#include "ui/view/pages/known_exits.hpp"
#include "ui/view/widgets/list_row.hpp"

namespace velk {

class TextLabel;

// An exit as a list row: country code, city, and at the far end the latency.
class ExitRow : public ListRow {
    Q_OBJECT
public:
    ExitRow(const ExitEntry& entry, bool selected, Message message, Dispatch dispatch,
            QWidget* parent = nullptr);

    void show_entry(const ExitEntry& entry);
    // Its city, then its country and latency.
    AccessibleTraits accessible_traits() const override;

private:
    TextLabel* country_;
    TextLabel* city_;
    TextLabel* latency_;
};

}  // namespace velk
