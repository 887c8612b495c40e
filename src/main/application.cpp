#include "main/application.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "main/first_paint.hpp"
#include "main/fonts.hpp"
#include "main/quiet_messages.hpp"
#include "ui/runtime/main_window.hpp"
#include "ui/runtime/operation_runner.hpp"
#include "ui/runtime/runtime.hpp"
#include "ui/runtime/system_clock.hpp"
#include "ui/view/main_view.hpp"
#include "ui/view/theme.hpp"

namespace velk {

namespace {

// Background operations may still be running (a tool may use its whole
// limit); they are dropped, not waited for, so the process ends here, before
// the runtime and its workers would be torn down and joined.
[[noreturn]] void end_process(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

void run_application(int argc, char** argv) {
    install_quiet_message_handler();
    QApplication application(argc, argv);
    if (auto fonts = register_embedded_fonts(); !fonts) {
        std::fprintf(stderr, "Error: %s\n", fonts.error().c_str());
        end_process(1);
    }
    QApplication::setFont(theme::default_font());
    QApplication::setPalette(theme::velk_night_palette());

    SystemClock clock;
    Runtime runtime(clock, run_operation);
    auto* view =
        new MainView([&runtime](Message message) { runtime.dispatch(std::move(message)); });
    MainWindow window(view, [&runtime] { runtime.dispatch(Quit{}); });
    QObject::connect(&runtime, &Runtime::state_changed, view, &MainView::show_state);
    QObject::connect(&runtime, &Runtime::exit_requested, &application,
                     [] { QCoreApplication::exit(0); });

    window.show();
    // The first state is drawn before the start-up work begins, as that work starts threads
    // and a tool, which would hold up the window's first paint.
    view->show_state(boot().state);
    run_after_first_paint(window, [&runtime] { runtime.start(boot()); });
    end_process(QApplication::exec());
}

}  // namespace velk
