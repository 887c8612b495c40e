#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>

#include "page_fixture.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/chip.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/list_row.hpp"
#include "ui/view/widgets/settings_row.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using testing_support::on_page;

constexpr int first_row_top = 56 + 1 + 1;  // header, its divider, the list's first divider

QColor colour(ColourRole role) {
    return theme::colour(role);
}

class SettingsView : public test::PageFixture {
protected:
    std::vector<ListRow*> rows() const { return visible<ListRow>(); }

    LinkButton& back() const { return only<LinkButton>(); }

    // The texts a row shows, left to right as laid out.
    std::vector<std::string> texts_in(const QWidget& row) const {
        QList<TextLabel*> labels = row.findChildren<TextLabel*>();
        std::sort(labels.begin(), labels.end(), [this](TextLabel* a, TextLabel* b) {
            return place(*a).left() < place(*b).left();
        });
        std::vector<std::string> texts;
        for (TextLabel* label : labels) texts.push_back(label->shown_text().toStdString());
        return texts;
    }

    // Which rows are drawn in the selected colour.
    std::vector<bool> marked() const {
        const QImage image = test::picture(*view);
        std::vector<bool> marks;
        for (ListRow* row : rows()) {
            const QRect at = place(*row);
            marks.push_back(image.pixelColor(at.right() - 2, at.top() + 2) ==
                            colour(ColourRole::AmberDeep));
        }
        return marks;
    }
};

TEST_F(SettingsView, SettingsShowsDisplayNamesAndLeadsToEachPage) {
    AppState state = on_page(Page::Settings);
    state.protocol = Protocol::OpenVPN;
    state.obfuscation = Obfuscation::UdpOverTcp;
    state.port_forwarding = true;
    show(state);
    test::save_screenshot(*view, "settings");

    const std::vector<ListRow*> list = rows();
    ASSERT_EQ(list.size(), 4u);
    const std::vector<std::vector<std::string>> shown = {
        {"Protocol", "OpenVPN", "\u203a"},
        {"Obfuscation", "UDP-over-TCP", "\u203a"},
        {"Port forwarding", "ON", "\u203a"},
        {"App info", "0.1.0", "\u203a"},
    };
    const QImage image = test::picture(*view);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(texts_in(*list[i]), shown[i]) << "row " << i;
        EXPECT_EQ(place(*list[i]).top(), first_row_top + 45 * static_cast<int>(i)) << "row " << i;
        EXPECT_EQ(image.pixelColor(300, place(*list[i]).top() + 2), colour(ColourRole::Surface))
            << "row " << i << " is never marked";
        // The chevron ends 16 from the window's right edge.
        EXPECT_EQ(place(*list[i]->findChildren<TextLabel*>().back()).right(), 320 - 16 - 1);
        test::press(*list[i]);
    }
    // Quit spans the width less 16 a side; its box touches the window's foot.
    ActionButton& quit = only<ActionButton>();
    EXPECT_EQ(place(quit), QRect(16, 580 - 16 - 40, 288, 40));
    test::press(quit);
    EXPECT_EQ(sent.messages, (std::vector<Message>{
                                 Navigate{Page::Protocol}, Navigate{Page::Obfuscation},
                                 Navigate{Page::PortForwarding}, Navigate{Page::AppInfo}, Quit{}}));
}

TEST_F(SettingsView, ChoicePagesMarkExactlyTheCurrentValue) {
    AppState openvpn = on_page(Page::Protocol);
    openvpn.protocol = Protocol::OpenVPN;
    AppState quic = on_page(Page::Obfuscation);
    quic.obfuscation = Obfuscation::Quic;
    const struct {
        const char* name;
        AppState state;
        std::vector<std::string> labels;
        std::vector<bool> marked;
        const char* note;
        std::vector<Message> messages;
    } cases[] = {
        {"protocol_openvpn",
         openvpn,
         {"WireGuard", "OpenVPN"},
         {false, true},
         "WireGuard is faster. OpenVPN gets through more restrictive networks.",
         {ProtocolChosen{Protocol::WireGuard}, ProtocolChosen{Protocol::OpenVPN}}},
        {"obfuscation_quic",
         quic,
         {"Off", "UDP-over-TCP", "Shadowsocks", "QUIC"},
         {false, false, false, true},
         "Wraps tunnel traffic for networks that block VPNs. Unwrapped at the exit server.",
         {ObfuscationChosen{Obfuscation::Off}, ObfuscationChosen{Obfuscation::UdpOverTcp},
          ObfuscationChosen{Obfuscation::Shadowsocks}, ObfuscationChosen{Obfuscation::Quic}}},
    };
    for (const auto& c : cases) {
        show(c.state);
        test::save_screenshot(*view, c.name);
        std::vector<std::string> labels;
        for (ListRow* row : rows()) labels.push_back(texts_in(*row).front());
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(marked(), c.marked) << c.name;
        const TextLabel* note = label_showing(c.note);
        ASSERT_NE(note, nullptr) << c.name;
        EXPECT_EQ(place(*note).top(), place(*rows().back()).bottom() + 1 + 1 + 16) << c.name;

        sent.messages.clear();
        for (ListRow* row : rows()) test::press(*row);
        EXPECT_EQ(sent.messages, c.messages) << c.name;
    }
}

TEST_F(SettingsView, ChoosingKeepsThePageAndBackShowsTheChoice) {
    drive(on_page(Page::Settings));
    test::press(*rows()[1]);
    test::settle();
    ASSERT_EQ(driven.page, Page::Obfuscation);
    test::press(*rows()[3]);
    test::settle();
    EXPECT_EQ(driven.page, Page::Obfuscation) << "the choice page stays";
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false, true}));
    test::press(back());
    test::settle();
    ASSERT_EQ(driven.page, Page::Settings);
    EXPECT_EQ(texts_in(*rows()[1])[1], "QUIC");

    // Choosing the protocol already chosen sends it again and changes nothing seen.
    test::press(*rows()[0]);
    test::settle();
    const QImage before = test::picture(*view);
    sent.messages.clear();
    test::press(*rows()[0]);
    test::settle();
    EXPECT_EQ(sent.messages, std::vector<Message>{ProtocolChosen{Protocol::WireGuard}});
    EXPECT_EQ(test::picture(*view), before);
}

TEST_F(SettingsView, OnlyThePortForwardingPageRowTogglesAndBothChipsAgree) {
    drive(on_page(Page::PortForwarding));
    ListRow& row = only<ListRow>();
    EXPECT_EQ(texts_in(row), (std::vector<std::string>{"Forward a port", "OFF"}));
    // Anywhere on the row: near either end.
    for (const int x : {4, 300}) {
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(x, 22));
        test::settle();
    }
    test::press(row);
    test::settle();
    EXPECT_EQ(sent.messages, std::vector<Message>(3, PortForwardingToggled{}));
    ASSERT_TRUE(driven.port_forwarding);
    EXPECT_EQ(texts_in(only<ListRow>()), (std::vector<std::string>{"Forward a port", "ON"}));
    const QRect chip = place(only<Chip>());
    EXPECT_EQ(chip.right(), 320 - 16 - 1);
    EXPECT_EQ(test::picture(*view).pixelColor(chip.center().x(), chip.top() + 2),
              colour(ColourRole::AmberDeep));
    EXPECT_NE(label_showing("No port assigned. The exit server assigns one when the tunnel is up."),
              nullptr);
    test::save_screenshot(*view, "port_forwarding_on");

    test::press(back());
    test::settle();
    ASSERT_EQ(driven.page, Page::Settings);
    sent.messages.clear();
    SettingsRow& settings_row = *visible<SettingsRow>()[2];
    EXPECT_EQ(texts_in(settings_row)[1], "ON");
    test::press(settings_row);
    EXPECT_EQ(sent.messages, std::vector<Message>{Navigate{Page::PortForwarding}});
    EXPECT_TRUE(driven.port_forwarding) << "the Settings row navigates, it does not toggle";
}

TEST_F(SettingsView, AppInfoIsOneRowThatCannotBePressed) {
    show(on_page(Page::AppInfo));
    test::save_screenshot(*view, "app_info");
    EXPECT_TRUE(visible<ListRow>().empty());
    const TextLabel* version = label_showing("Version");
    const TextLabel* number = label_showing("0.1.0");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(number, nullptr);
    // Both hang from one top edge, the 24-high row centred in its 44.
    EXPECT_EQ(place(*version).topLeft(), QPoint(16, first_row_top + 10));
    EXPECT_EQ(place(*number).top(), first_row_top + 10);
    EXPECT_EQ(place(*number).right(), 320 - 16 - 1);
    const QImage image = test::picture(*view);
    EXPECT_EQ(image.pixelColor(200, first_row_top + 2), colour(ColourRole::Surface));
    EXPECT_EQ(image.pixelColor(200, first_row_top + 44), colour(ColourRole::Rule));

    const QPoint middle(200, first_row_top + 22);
    QWidget* under = view->childAt(middle);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(view.get(), middle));
    EXPECT_TRUE(sent.messages.empty());
}

}  // namespace
}  // namespace velk
