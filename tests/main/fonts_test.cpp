#include "main/fonts.hpp"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QRawFont>
#include <QString>

namespace {

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class EmbeddedFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            // Lives until the process ends: Qt objects must not outlive the application.
            static int argc = 1;
            static char name[] = "main_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        registered = velk::register_embedded_fonts();
    }

    static inline velk::Result<void> registered;
};

TEST_F(EmbeddedFonts, RegisterWithoutError) {
    EXPECT_TRUE(registered.has_value()) << registered.error();
}

// The head table carries the file's own checksum and dates, so equal tables mean the toolkit
// resolved the family to the embedded data, not to a font installed on the machine.
TEST_F(EmbeddedFonts, FamiliesResolveToEmbeddedFaces) {
    for (const velk::EmbeddedFont& embedded : velk::embedded_fonts) {
        SCOPED_TRACE(std::string(embedded.resource));
        QFont font(qstring(embedded.family));
        font.setWeight(static_cast<QFont::Weight>(embedded.weight));
        font.setPixelSize(16);

        const QFontInfo info(font);
        EXPECT_EQ(info.family().toStdString(), embedded.family);
        EXPECT_EQ(info.weight(), embedded.weight);

        QFile file(qstring(embedded.resource));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QRawFont expected(file.readAll(), 16);
        const QRawFont resolved = QRawFont::fromFont(font);
        const QByteArray head = resolved.fontTable("head");
        EXPECT_TRUE(!head.isEmpty() && head == expected.fontTable("head"))
            << "resolved to " << resolved.familyName().toStdString() << ' '
            << resolved.styleName().toStdString() << ", not the embedded face";
    }
}

}  // namespace
