// A bare Qt Widgets program shaped like velk's window: the same fixed size, the same
// embedded fonts, a few labels and a one-second timer. The benchmark sets velk beside it,
// so what velk costs beyond the toolkit shows. Built twice: bare, and linked with and
// initialising the libraries velk carries, which velk cannot do without (on Windows libcurl
// speaks TLS through Schannel, so there is no OpenSSL).

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#ifdef VELK_BASELINE_WITH_LIBRARIES
#include <curl/curl.h>
#include <sodium.h>
#ifndef _WIN32
#include <openssl/crypto.h>
#endif
#endif

// Outside any namespace, as the resource's generated function lives there.
static void load_font_resource() {
    Q_INIT_RESOURCE(velk_fonts);
}

namespace {

constexpr int window_width = 320;
constexpr int window_height = 580;

bool register_fonts() {
    load_font_resource();
    const QDir fonts(QStringLiteral(":/fonts"));
    const QStringList names = fonts.entryList(QDir::Files);
    if (names.isEmpty()) return false;
    for (const QString& name : names) {
        QFile file(fonts.filePath(name));
        if (!file.open(QIODevice::ReadOnly) ||
            QFontDatabase::addApplicationFontFromData(file.readAll()) < 0)
            return false;
    }
    return true;
}

QFont face(const char* family, QFont::Weight weight, int pixel_size) {
    QFont font{QString::fromLatin1(family)};
    font.setWeight(weight);
    font.setPixelSize(pixel_size);
    return font;
}

QLabel* label(const QString& text, const QFont& font) {
    auto* shown = new QLabel(text);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    return shown;
}

#ifdef VELK_BASELINE_WITH_LIBRARIES
bool initialise_libraries() {
    const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK && sodium_init() >= 0;
#ifdef _WIN32
    return started;
#else
    return started && OPENSSL_init_crypto(0, nullptr) == 1;
#endif
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef VELK_BASELINE_WITH_LIBRARIES
    if (!initialise_libraries()) {
        std::fputs("baseline: a library did not initialise\n", stderr);
        return 1;
    }
#endif
    QApplication application(argc, argv);
    if (!register_fonts()) {
        std::fputs("baseline: the embedded fonts did not register\n", stderr);
        return 1;
    }
    QApplication::setFont(face("Instrument Sans", QFont::Normal, 16));

    QWidget window;
    window.setWindowTitle(QStringLiteral("velk baseline"));
    window.setFixedSize(window_width, window_height);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(
        label(QStringLiteral("Not connected"), face("Martian Mono", QFont::DemiBold, 18)));
    layout->addWidget(
        label(QStringLiteral("Baseline"), face("Instrument Sans", QFont::DemiBold, 16)));
    QLabel* clock = label(QString(), face("JetBrains Mono", QFont::Normal, 14));
    layout->addWidget(clock);
    layout->addWidget(
        label(QStringLiteral("00:00:00"), face("JetBrains Mono", QFont::DemiBold, 14)));
    layout->addStretch();

    // A clock like velk's connection timer: one redraw a second.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, clock,
                     [clock] { clock->setText(QTime::currentTime().toString(Qt::ISODate)); });
    tick.start(1000);

    window.show();
    return QApplication::exec();
}
