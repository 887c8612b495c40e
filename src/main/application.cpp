#include "main/application.hpp"

#include <QApplication>
#include <cstdio>

#include "main/fonts.hpp"
#include "main/quiet_messages.hpp"
#include "ui/runtime/main_window.hpp"
#include "ui/runtime/operation_runner.hpp"
#include "ui/runtime/runtime.hpp"
#include "ui/runtime/system_clock.hpp"
#include "ui/view/main_view.hpp"
#include "ui/view/theme.hpp"

namespace velk {

int run_application(int argc, char** argv) {
    install_quiet_message_handler();
    QApplication application(argc, argv);
    if (auto fonts = register_embedded_fonts(); !fonts) {
        std::fprintf(stderr, "Error: %s\n", fonts.error().c_str());
        return 1;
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
    runtime.start(boot());
    return QApplication::exec();
}

}  // namespace velk
