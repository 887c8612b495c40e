#include "main/quiet_messages.hpp"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace velk {
namespace {

// The platform layer explains a failed start in a warning just before the
// generic fatal message; that explanation is the useful line.
QString last_platform_warning;

void quiet_handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool from_platform =
        context.category && QByteArray(context.category).startsWith("qt.qpa");
    if (type == QtWarningMsg && from_platform) last_platform_warning = message;
    if (type != QtFatalMsg) return;
    const QString description = !last_platform_warning.isEmpty()
                                    ? last_platform_warning.trimmed()
                                    : message.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "Error: %s\n", description.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void install_quiet_message_handler() {
    qInstallMessageHandler(quiet_handler);
}

}  // namespace velk
