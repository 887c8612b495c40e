#include "main/first_paint.hpp"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

// Counts its paints, so the test sees what was drawn by the time the work ran.
class CountingWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FirstPaint, WorkRunsOnceFromTheLoopAfterTheWindowWasDrawn) {
    if (QCoreApplication::instance() == nullptr) {
        // Lives until the process ends: Qt objects must not outlive the application.
        static int argc = 1;
        static char name[] = "main_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    CountingWindow window;
    window.resize(40, 40);
    window.show();
    std::vector<int> paints_seen_by_work;
    velk::run_after_first_paint(window, [&] { paints_seen_by_work.push_back(window.paints); });
    EXPECT_TRUE(paints_seen_by_work.empty()) << "ran before the event loop";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints_seen_by_work.empty(); }));
    EXPECT_GE(paints_seen_by_work.front(), 1);
    // Shown again, the window is exposed and drawn again, but the work stays done.
    const int paints_before = window.paints;
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > paints_before; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints_seen_by_work.size(), 1u);
}

}  // namespace
