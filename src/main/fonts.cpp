#include "main/fonts.hpp"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QString>

// A resource in a static library is dropped by the linker unless something refers to it.
static void load_font_resource() {
    Q_INIT_RESOURCE(velk_fonts);
}

namespace velk {

Result<void> register_embedded_fonts() {
    load_font_resource();
    for (const EmbeddedFont& font : embedded_fonts) {
        const QString resource =
            QString::fromUtf8(font.resource.data(), static_cast<qsizetype>(font.resource.size()));
        QFile file(resource);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
            return failure("cannot register the embedded font " + std::string(font.resource));
        }
    }
    return {};
}

}  // namespace velk
