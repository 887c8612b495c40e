// What a screen reader finds in the window: every control with its role,
// name, state and value, and one announcement for each change of status.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QTimer>

#include "missing_tool.hpp"
#include "page_fixture.hpp"
#include "test_limits.hpp"
#include "ui/view/pages/connection_toggle.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using std::chrono::seconds;
using testing_support::on_page;
using testing_support::profile_with_account;

// One element as a line: role 'name' [the states that matter] = value.
std::string describe(QAccessibleInterface& element) {
    // The role is written as its enum key, for example CheckBox.
    std::string line = QMetaEnum::fromType<QAccessible::Role>().valueToKey(element.role());
    line += " '" + element.text(QAccessible::Name).toStdString() + "'";
    const QAccessible::State state = element.state();
    std::string states;
    // States are listed in a fixed order, joined by single spaces, and only when set.
    const auto add = [&states](bool on, const char* word) {
        if (on) states += (states.empty() ? "" : " ") + std::string(word);
    };
    add(state.focusable, "focusable");
    add(state.checkable, "checkable");
    add(state.checked, "checked");
    add(state.selectable, "selectable");
    add(state.selected, "selected");
    // The brackets appear only when at least one listed state is set.
    if (!states.empty()) line += " [" + states + "]";
    const QString value = element.text(QAccessible::Value);
    if (!value.isEmpty()) line += " = " + value.toStdString();
    // What a screen reader speaks after the name, where it adds to name and value.
    const QString description = element.text(QAccessible::Description);
    // The description is added only when it says something new. For example, the exit row's "(NO,
    // 14 ms. Opens the exit list)" differs from both its name and its value.
    const bool adds = description != value && description != element.text(QAccessible::Name);
    if (!description.isEmpty() && adds) line += " (" + description.toStdString() + ")";
    return line;
}

// The elements a screen reader walks through, depth first; containers with
// neither a role nor a name of their own are looked through, and separators
// passed over as layout.
void walk(QAccessibleInterface& element, std::vector<std::string>& lines) {
    // An invisible element is skipped together with everything under it.
    if (element.state().invisible) return;
    // Only nameless Client elements are treated as containers, so the view itself, named after the
    // page, still produces a line.
    const bool container =
        element.role() == QAccessible::Client && element.text(QAccessible::Name).isEmpty();
    const bool layout = element.role() == QAccessible::Separator;
    if (!container && !layout) lines.push_back(describe(element));
    for (int i = 0; i < element.childCount(); ++i) {
        // Null children are skipped, and the rest are walked in index order.
        if (QAccessibleInterface* child = element.child(i)) walk(*child, lines);
    }
}

class Accessibility : public test::PageFixture {
protected:
    std::vector<std::string> elements() const {
        std::vector<std::string> lines;
        // Starts at the view's interface, so the root's own line comes first.
        walk(*QAccessible::queryAccessibleInterface(view.get()), lines);
        return lines;
    }
};

TEST_F(Accessibility, EveryPageReadsAsItShows) {
    AppState connected = testing_support::connected();
    connected.connected_for = seconds(3725);
    AppState account = on_page(Page::Account, profile_with_account());
    account.voucher_input = "AB12";
    AppState protocol = on_page(Page::Protocol);
    protocol.protocol = Protocol::OpenVPN;
    AppState port_forwarding = on_page(Page::PortForwarding);
    port_forwarding.port_forwarding = true;
    AppState exit = on_page(Page::Exit);
    exit.selected_exit = 2;
    // The view is named after the page, for when a page change leaves the focus with it.
    const auto framed = [](const char* title, std::vector<std::string> body) {
        body.insert(body.begin(),
                    {std::string("Client '") + title + "'",
                     std::string("StaticText '") + title + "'", "Link 'Back' [focusable]"});
        return body;
    };
    // The Home page shows the chosen exit as a row that opens the exit list; the same row appears
    // in both Home cases.
    const char* const exit_row =
        "ListItem 'Stavanger' [focusable] = NO, 14 ms (NO, 14 ms. Opens the exit list)";
    const struct {
        const char* name;
        AppState state;
        std::vector<std::string> elements;
    } cases[] = {
        {"home",
         testing_support::idle(),
         {"Client 'Home'", "StaticText 'velk'", "Button 'Account' [focusable]",
          "Button 'Settings' [focusable]", exit_row,
          "StatusBar 'Not connected' = Not connected. 203.0.113.24", "StaticText 'Not connected'",
          "StaticText '203.0.113.24'",
          "StaticText 'Not connected. Your real IP is visible to every site you open.'",
          "CheckBox 'Connection' [focusable checkable]", "StaticText '203.0.113.24'",
          "StaticText 'WG'", "StaticText '\u2014'", "StaticText '\u2014'"}},
        {"home connected",
         connected,
         {"Client 'Home'", "StaticText 'velk'", "Button 'Account' [focusable]",
          "Button 'Settings' [focusable]", exit_row, "StatusBar 'Connected' = Connected",
          "StaticText 'Connected'", "StaticText '01:02:05'",
          "StaticText '198.51.100.7 \u00b7 10.64.0.2/32'",
          "CheckBox 'Connection' [focusable checkable checked]", "StaticText '198.51.100.7'",
          "StaticText 'WG'", "StaticText '51820'", "StaticText '0 Mbit/s'"}},
        {"account choice", on_page(Page::Account, default_profile()),
         framed("Account",
                {"StaticText 'An account is a random number. No email, no name, no password.'",
                 "Button 'Create account' [focusable]", "StaticText 'or'",
                 "EditableText 'Account number' [focusable]",
                 "Button 'I have an account number' [focusable]"})},
        {"account", account,
         framed("Account", {"StaticText 'Account number'", "StaticText '1234 5678 9012 3456 7890'",
                            "StaticText 'Time left'", "StaticText '\u2014'",
                            "EditableText 'Voucher code' [focusable] = AB12",
                            "Button 'Redeem' [focusable]", "Link 'Add time' [focusable]"})},
        {"exit", exit,
         framed("Exit", {"RadioButton 'Stavanger' [focusable checkable] = NO, 14 ms",
                         "RadioButton 'Oslo' [focusable checkable] = NO, 18 ms",
                         "RadioButton 'Stockholm' [focusable checkable checked] = SE, 22 ms",
                         "RadioButton 'Copenhagen' [focusable checkable] = DK, 27 ms",
                         "RadioButton 'Helsinki' [focusable checkable] = FI, 31 ms",
                         "RadioButton 'Frankfurt' [focusable checkable] = DE, 38 ms"})},
        {"settings", on_page(Page::Settings),
         framed("Settings",
                {"ListItem 'Protocol' [focusable] = WireGuard",
                 "ListItem 'Obfuscation' [focusable] = Off",
                 "ListItem 'Port forwarding' [focusable] = Off",
                 "ListItem 'App info' [focusable] = 0.1.0", "Button 'Quit' [focusable]"})},
        {"protocol", protocol,
         framed("Protocol",
                {"RadioButton 'WireGuard' [focusable checkable]",
                 "RadioButton 'OpenVPN' [focusable checkable checked]",
                 "StaticText 'WireGuard is faster. OpenVPN gets through more restrictive "
                 "networks.'"})},
        {"port forwarding", port_forwarding,
         framed("Port forwarding",
                {"CheckBox 'Forward a port' [focusable checkable checked]",
                 "StaticText 'No port assigned. The exit server assigns one when the tunnel is "
                 "up.'"})},
        {"app info", on_page(Page::AppInfo),
         framed("App info", {"StaticText 'Version'", "StaticText '0.1.0'"})},
    };
    // All cases are shown in turn on one view, so each must describe the view completely, with
    // nothing left over from the case before.
    for (const auto& c : cases) {
        show(c.state);
        EXPECT_EQ(elements(), c.elements) << c.name;
    }
}

TEST_F(Accessibility, AScreenReaderPressesWhatItReads) {
    show(testing_support::idle());
    // The toggle is found through only<ConnectionToggle>, so exactly one must exist on the shown
    // page.
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(&only<ConnectionToggle>());
    ASSERT_NE(toggle->actionInterface(), nullptr);
    // Pressing through the accessibility action must send the same message as a click.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(sent.messages, std::vector<Message>{ToggleConnection{}});
}

// Every accessibility event raised while a test watches, as
// "type role 'name'", with " = value" for a change of value.
std::vector<std::string> raised;

void record(QAccessibleEvent* event) {
    // The event type is written as its enum key, followed by the role and the name.
    std::string line = QMetaEnum::fromType<QAccessible::Event>().valueToKey(event->type());
    QAccessibleInterface* element = event->accessibleInterface();
    line += std::string(" ") + QMetaEnum::fromType<QAccessible::Role>().valueToKey(element->role());
    line += " '" + element->text(QAccessible::Name).toStdString() + "'";
    if (event->type() == QAccessible::ValueChanged) {
        // Only ValueChanged events are cast, since those alone carry a new value.
        const auto* change = static_cast<QAccessibleValueChangeEvent*>(event);
        line += " = " + change->value().toString().toStdString();
    }
    // Collected in the shared raised list, which events_of and TearDown empty.
    raised.push_back(line);
}

// Returns once Qt has found the assistive technology's bus, or at the limit.
void await_assistive_technology(std::chrono::milliseconds limit) {
    struct Activation : QAccessible::ActivationObserver {
        // An activation ends the wait at once.
        void accessibilityActiveChanged(bool active) override {
            if (active) loop.quit();
        }
        QEventLoop loop;
    } activation;
    QAccessible::installActivationObserver(&activation);
    // The timer stops the loop at the limit, so the wait has a bound even if no bus ever appears.
    QTimer::singleShot(limit, &activation.loop, &QEventLoop::quit);
    // The loop runs only while Qt is not yet active; an activation that has already happened would
    // never be reported.
    if (!QAccessible::isActive()) activation.loop.exec();
    // Removed before activation goes out of scope, since Qt would otherwise keep a pointer to a
    // dead object.
    QAccessible::removeActivationObserver(&activation);
}

// Qt tells assistive technology of changes only where the platform reports to
// one: under X with an AT-SPI bus, as the run registered beside this binary
// provides; the offscreen platform has none.
class Announcements : public test::PageFixture {
protected:
    void SetUp() override {
        // Skips on the offscreen platform, waits for the bus, and reports a missing tool if none
        // appears; only then does the page set up.
        if (QGuiApplication::platformName() == "offscreen")
            GTEST_SKIP() << "the offscreen platform reports to no assistive technology";
        await_assistive_technology(testing_support::assistive_technology_limit);
        if (!QAccessible::isActive())
            VELK_MISSING_TOOL("Qt found no AT-SPI bus (at-spi2-core) to report to");
        PageFixture::SetUp();
        // The handler is installed last, so nothing from setup is recorded; the previous handler
        // is kept for TearDown.
        previous_ = QAccessible::installUpdateHandler(record);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(previous_);
        // Emptied here, so the next test starts with no events from this one.
        raised.clear();
    }

    // The events raised while showing the state.
    std::vector<std::string> events_of(const AppState& state) {
        // Cleared first, so the list holds only the events of this one show.
        raised.clear();
        show(state);
        return raised;
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

// What a screen reader hears of an announcement: a notification appearing
// (AT-SPI), and its text as a new value (UI Automation).
std::vector<std::string> announced(const std::string& text) {
    // Each announcement is heard as two events: the notification appearing, and its text arriving
    // as a value.
    return {"ObjectShow Notification '" + text + "'",
            "ValueChanged Notification '" + text + "' = " + text};
}

// Takes the first list by value and appends the second, so expectations can be built as switched +
// announced(...).
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(Announcements, EachChangeOfStatusIsToldOnceAndTheClockNever) {
    AppState connected = testing_support::connected();
    AppState fault = testing_support::idle();
    fault.notice = "Could not reach the exit: timed out";
    // The idle state is shown before any recording, so the first change measured is the switch to
    // connected.
    show(testing_support::idle());
    const std::vector<std::string> switched{"StateChanged CheckBox 'Connection'"};

    EXPECT_EQ(events_of(connected), switched + announced("Connected"));
    for (int tick = 0; tick < 10; ++tick) {
        // Each tick changes the connection clock on screen, yet must raise no event.
        connected.connected_for += seconds(1);
        EXPECT_EQ(events_of(connected), std::vector<std::string>{}) << "tick " << tick;
    }
    EXPECT_EQ(events_of(testing_support::idle()),
              switched + announced("Not connected. 203.0.113.24"));
    // A fault with no change of connection state raises no StateChanged, only the announcement.
    EXPECT_EQ(events_of(fault), announced("Fault. No tunnel. Could not reach the exit: timed out"));
}

TEST_F(Announcements, AnAccountResultIsToldWhereItArrives) {
    AppState account = on_page(Page::Account, profile_with_account());
    show(account);
    // Thirty days ahead of the clock, which reads as "Time left 30 days"; showing the same state
    // again must stay silent.
    account.paid_until = clock.unix_now() + 30 * 86400;
    EXPECT_EQ(events_of(account), announced("Time left 30 days"));
    EXPECT_EQ(events_of(account), std::vector<std::string>{}) << "told once";
}

}  // namespace
}  // namespace velk
