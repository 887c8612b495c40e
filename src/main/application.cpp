#include "main/application.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "main/fonts.hpp"
#include "main/quiet_messages.hpp"
#include "ui/runtime/main_window.hpp"
#include "ui/runtime/operation_runner.hpp"
#include "ui/runtime/runtime.hpp"
#include "ui/runtime/system_clock.hpp"
#include "ui/view/pages/main_view.hpp"
#include "ui/view/theme/theme.hpp"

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

void run_application() {
    install_quiet_message_handler();
    // Qt takes options from its argument list (-platformpluginpath, -plugin,
    // -stylesheet, -qwindowtitle, -reverse, ...), so it never sees the real
    // one: the elevated client takes nothing from whoever started it.
    static int fixed_argc = 1;
    static char program_name[] = "velk";
    static char* fixed_argv[] = {program_name, nullptr};
    QApplication application(fixed_argc, fixed_argv);
    if (auto fonts = register_embedded_fonts(); !fonts) {
        std::fprintf(stderr, "Error: %s\n", fonts.error().c_str());
        end_process(1);
    }
    QApplication::setFont(theme::default_font());
    QApplication::setPalette(theme::velk_night_palette());

    SystemClock clock;
    Runtime runtime(clock, run_operation);
    auto* view =
        new MainView([&runtime](Message message) { runtime.dispatch(std::move(message)); }, clock);
    MainWindow window(view, [&runtime] { runtime.dispatch(Quit{}); });
    QObject::connect(&runtime, &Runtime::state_changed, view, &MainView::show_state);
    QObject::connect(&runtime, &Runtime::exit_requested, &application,
                     [] { QCoreApplication::exit(0); });

    // The first state builds the first page, so the window maps with it in
    // place and is laid out and drawn once.
    runtime.start(boot());
    window.show();
    end_process(QApplication::exec());
}

}  // namespace velk
