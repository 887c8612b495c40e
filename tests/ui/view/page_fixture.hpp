#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixed_clock.hpp"
#include "ui/update.hpp"
#include "ui/view/pages/main_view.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "view_test_support.hpp"

namespace velk::test {

// The whole window's content at its fixed size, with ways to find what the
// page on screen shows. A page left behind stays hidden until it is deleted,
// so only widgets visible in the view count.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override { make_view(sent.dispatch()); }

    void make_view(Dispatch dispatch) {
        view = std::make_unique<MainView>(std::move(dispatch), clock);
        view->setFixedSize(window_width, window_height);
        show_away_from_pointer(*view);
    }

    // The view wired to the update logic as the runtime wires it: each message
    // is recorded, applied to `driven` with the task it returns kept in
    // `tasks`, and the view shows the result.
    void drive(AppState initial) {
        driven = std::move(initial);
        make_view([this](Message message) {
            sent.messages.push_back(message);
            tasks.push_back(update(driven, std::move(message), clock));
            view->show_state(driven);
        });
        show(driven);
    }

    void show(const AppState& shown) {
        view->show_state(shown);
        settle();
    }

    template <class Widget>
    std::vector<Widget*> visible() const {
        std::vector<Widget*> found;
        for (Widget* widget : view->findChildren<Widget*>()) {
            if (widget->isVisibleTo(view.get())) found.push_back(widget);
        }
        return found;
    }

    template <class Widget>
    Widget& only() const {
        const std::vector<Widget*> found = visible<Widget>();
        EXPECT_EQ(found.size(), 1u);
        return *found.front();
    }

    QRect place(const QWidget& widget) const {
        return {widget.mapTo(view.get(), QPoint(0, 0)), widget.size()};
    }

    // The label showing exactly this text (as drawn, so upper case where the
    // style has it), or null.
    TextLabel* label_showing(const QString& text) const {
        for (TextLabel* label : visible<TextLabel>()) {
            if (label->shown_text() == text) return label;
        }
        return nullptr;
    }

    SentMessages sent;
    AppState driven;
    std::vector<Task> tasks;
    testing_support::FixedClock clock;
    std::unique_ptr<MainView> view;
};

}  // namespace velk::test
