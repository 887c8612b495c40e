#pragma once

#include <QBoxLayout>
#include <functional>
#include <optional>

#include "ui/view/pages/page_view.hpp"

namespace velk {

// Takes a page that has been replaced off the screen for good.
void retire(PageView& page);

// The top of a column, showing one of several pages: a key read from the state
// picks it, and a new key builds its page afresh in the same place.
template <class Key>
class PageSlot {
public:
    using Build = std::function<PageView*(Key key)>;

    PageSlot(QBoxLayout& column, Build build) : column_(column), build_(std::move(build)) {}

    void show(Key key, const AppState& state) {
        if (key != shown_) {
            if (page_) retire(*page_);
            page_ = build_(key);
            column_.insertWidget(0, page_);
            // At once rather than when the layout gets to it, so that one of
            // its controls can take the focus now.
            page_->show();
            shown_ = key;
        }
        page_->show_state(state);
    }

    // The page shown now and its key, if any.
    PageView* page() const { return page_; }
    const std::optional<Key>& key() const { return shown_; }

private:
    QBoxLayout& column_;
    Build build_;
    std::optional<Key> shown_;
    PageView* page_ = nullptr;
};

}  // namespace velk
