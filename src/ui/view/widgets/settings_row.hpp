#pragma once

#include <string_view>

#include "ui/view/widgets/list_row.hpp"

namespace velk {

// A setting on the Settings page: its name, then at the far end its current
// value and a chevron. Never marked; pressing leads to the setting's page.
class SettingsRow : public ListRow {
    Q_OBJECT
public:
    SettingsRow(std::string_view label, QWidget* value, Message message, Dispatch dispatch,
                QWidget* parent = nullptr);
};

}  // namespace velk
