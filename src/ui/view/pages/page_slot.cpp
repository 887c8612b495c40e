#include "ui/view/pages/page_slot.hpp"

namespace velk {

void retire(PageView& page) {
    // The press that led here may still be running inside the old page.
    page.hide();
    page.deleteLater();
}

}  // namespace velk
