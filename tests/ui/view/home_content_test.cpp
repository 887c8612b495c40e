/*
 * Tests the helpers that turn an AppState into what the Home page shows: the status title,
 * subtitle and kind, the spoken announcement, the toggle's state and label, the info bar, and the
 * split of an endpoint into host and port. Most cases start from idle() and change one or two
 * fields, so each case isolates one rule. status_look takes the clock as a separate argument, and
 * status_announcement is fed from its result, so the announcement cases also depend on the
 * precedence that status_look applies. The last test checks every entry of the known_exits table
 * for a fixed label shape.
 */
#include "ui/view/pages/home_content.hpp"

#include <gtest/gtest.h>
#include <regex>

#include "ui/view/pages/endpoint_parts.hpp"
#include "ui/view/pages/known_exits.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using std::chrono::seconds;

// A fixed clock in Unix seconds passed to status_look, so paid_until can be compared against a
// known instant: paid_until equal to now already counts as no time left, and now + 1 does not.
constexpr std::uint64_t now = 1'800'000'000;

using testing_support::idle;
using testing_support::tunnel;

// A tunnel to the exit at the endpoint.
ActiveTunnel tunnel_to(std::string endpoint) {
    // Copies the standard tunnel from ui_states and replaces only its endpoint, so the connected
    // cases differ only in how the exit's address is written.
    ActiveTunnel up = tunnel();
    up.endpoint = std::move(endpoint);
    return up;
}

// Hours are not wrapped at a day: 90061 s is 25 h, 1 min and 1 s, giving "25:01:01", and 360000 s
// gives a three-digit hour field, "100:00:00".
TEST(TimerText, HoursMinutesSecondsPaddedAndUnwrapped) {
    const struct {
        long long seconds;
        const char* shown;
    } cases[] = {{0, "00:00:00"},    {59, "00:00:59"},    {3600, "01:00:00"},
                 {3725, "01:02:05"}, {90061, "25:01:01"}, {360000, "100:00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(timer_text(seconds(c.seconds)), c.shown) << c.seconds << " s";
    }
    // A partial second is dropped rather than rounded: 59 999 ms shows as 59 s, not 60.
    EXPECT_EQ(timer_text(std::chrono::milliseconds(59'999)), "00:00:59")
        << "part seconds count down";
}

// The port comes after the last colon, so the colons inside a bracketed IPv6 address are never
// taken as the port separator. A missing colon gives no port, while a trailing colon gives an
// empty port, and the two stay distinct. "[[x]]:1" shows that every bracket is stripped from the
// host.
TEST(EndpointParts, HostWithoutBracketsAndPortAfterTheLastColon) {
    const struct {
        const char* endpoint;
        const char* host;
        std::optional<std::string> port;
    } cases[] = {
        {"198.51.100.7:51820", "198.51.100.7", "51820"},
        {"[2001:db8::1]:51820", "2001:db8::1", "51820"},
        {"exit.example", "exit.example", std::nullopt},
        {"exit.example:", "exit.example", ""},
        {"[[x]]:1", "x", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(endpoint_host(c.endpoint), c.host) << c.endpoint;
        EXPECT_EQ(endpoint_port(c.endpoint), c.port) << c.endpoint;
    }
}

// The order of the cases follows status_look's precedence: a tunnel decides first, even with busy,
// a notice and no paid time; then busy shows Connecting; then paid time at or before now shows No
// time left; then a notice gives Fault; otherwise the real IP is shown as Unprotected.
TEST(StatusLook, FirstMatchingCaseDecides) {
    // Builds a case by copying idle() and applying one edit, so each state differs from the
    // not-connected baseline only in the fields named.
    const auto with = [](auto change) {
        AppState state = idle();
        change(state);
        return state;
    };
    const struct {
        const char* name;
        AppState state;
        StatusKind kind;
        StyledText title;
        StyledText subtitle;
    } cases[] = {
        {"not connected",
         idle(),
         StatusKind::Unprotected,
         {"203.0.113.24", TextStyle::Display, ColourRole::Danger},
         {"Not connected. Your real IP is visible to every site you open.", TextStyle::Small,
          ColourRole::Muted}},
        {"connecting",
         AppState{},
         StatusKind::Unprotected,
         {"Connecting", TextStyle::Display, ColourRole::Muted},
         {"Registering a fresh key with the exit.", TextStyle::Small, ColourRole::Muted}},
        {"busy beats a notice",
         with([](AppState& s) { s.busy = true, s.notice = "refused"; }),
         StatusKind::Unprotected,
         {"Connecting", TextStyle::Display, ColourRole::Muted},
         {"Registering a fresh key with the exit.", TextStyle::Small, ColourRole::Muted}},
        {"paid time ends this second",
         with([](AppState& s) { s.paid_until = now; }),
         StatusKind::Unprotected,
         {"No time left", TextStyle::Display, ColourRole::Danger},
         {"Add time on the Account page to connect.", TextStyle::Small, ColourRole::Muted}},
        {"no time beats a notice",
         with([](AppState& s) { s.paid_until = 5, s.notice = "x"; }),
         StatusKind::Unprotected,
         {"No time left", TextStyle::Display, ColourRole::Danger},
         {"Add time on the Account page to connect.", TextStyle::Small, ColourRole::Muted}},
        {"one second of paid time left",
         with([](AppState& s) { s.paid_until = now + 1; }),
         StatusKind::Unprotected,
         {"203.0.113.24", TextStyle::Display, ColourRole::Danger},
         {"Not connected. Your real IP is visible to every site you open.", TextStyle::Small,
          ColourRole::Muted}},
        {"notice",
         with([](AppState& s) { s.notice = "Could not reach the exit: <b>timeout</b>"; }),
         StatusKind::Fault,
         {"No tunnel", TextStyle::Display, ColourRole::Danger},
         {"Could not reach the exit: <b>timeout</b>", TextStyle::Small, ColourRole::Muted}},
        {"connected",
         with([](AppState& s) {
             s.tunnel = tunnel_to("198.51.100.7:51820");
             s.connected_for = seconds(3725);
         }),
         StatusKind::Protected,
         {"01:02:05", TextStyle::Timer, ColourRole::Text},
         {"198.51.100.7 \u00b7 10.64.0.2/32", TextStyle::MonoSmall, ColourRole::Muted}},
        {"connected while busy, notice and no time",
         with([](AppState& s) {
             // Busy, a notice and expired time are all set here, yet the tunnel wins;
             // connected_for is left unset, so the timer reads 00:00:00.
             s.tunnel = tunnel_to("[2001:db8::1]:51820");
             s.busy = true, s.notice = "x", s.paid_until = 1;
         }),
         StatusKind::Protected,
         {"00:00:00", TextStyle::Timer, ColourRole::Text},
         {"2001:db8::1 \u00b7 10.64.0.2/32", TextStyle::MonoSmall, ColourRole::Muted}},
        {"renewal failed",
         with([](AppState& s) {
             s.tunnel = tunnel_to("198.51.100.7:51820");
             s.connected_for = seconds(59);
             // A renewal error keeps the Protected kind and the timer, but it replaces the address
             // line with the error, prefixed by "Renewal failed, retrying." and drawn in the
             // danger colour.
             s.renewal_error = "Could not reach the account service: timeout";
         }),
         StatusKind::Protected,
         {"00:00:59", TextStyle::Timer, ColourRole::Text},
         {"Renewal failed, retrying. Could not reach the account service: timeout",
          TextStyle::MonoSmall, ColourRole::Danger}},
    };
    for (const auto& c : cases) {
        const StatusLook look = status_look(c.state, now);
        EXPECT_EQ(look.kind, c.kind) << c.name;
        EXPECT_EQ(look.title, c.title) << c.name;
        EXPECT_EQ(look.subtitle, c.subtitle) << c.name;
        // Corner marks are expected exactly when the state holds a tunnel, whatever the other
        // fields say.
        EXPECT_EQ(look.corner_marks, c.state.tunnel.has_value()) << c.name;
    }
}

// With a clock of 0, status_look does not apply the no-time case, so the notice decides and the
// kind is Fault.
TEST(StatusLook, NoPaidTimeKnownSkipsTheNoTimeCase) {
    AppState state = idle();
    state.notice = "x";
    EXPECT_EQ(status_look(state, 0).kind, StatusKind::Fault);
}

// The announcement starts with the kind in words ("Not connected", "Connected" or "Fault"). A
// connected state is announced the same way at 0 s and at 3725 s, because the timer title is never
// read out. A renewal error or a fault's message is appended, but the not-connected subtitle is
// not.
TEST(StatusAnnouncement, TellsTheStatusAndAnyFailureButNeverTheClock) {
    AppState connecting = idle();
    connecting.busy = true;
    AppState connected = idle();
    connected.tunnel = tunnel();
    AppState later = connected;
    later.connected_for = seconds(3725);
    AppState renewal_failed = later;
    renewal_failed.renewal_error = "Could not reach the account service: timed out";
    AppState no_time = idle();
    no_time.paid_until = now;
    AppState fault = idle();
    fault.notice = "Could not reach the exit: timed out";
    const struct {
        AppState state;
        const char* told;
    } cases[] = {
        {idle(), "Not connected. 203.0.113.24"},
        {connecting, "Not connected. Connecting"},
        {connected, "Connected"},
        {later, "Connected"},
        {renewal_failed,
         "Connected. Renewal failed, retrying. Could not reach the account service: timed out"},
        {no_time, "Not connected. No time left"},
        {fault, "Fault. No tunnel. Could not reach the exit: timed out"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(status_announcement(status_look(c.state, now)), c.told);
    }
}

// toggle_on reads the connection clock, not the tunnel. A state that still has connected_since
// while busy counts as on, though its status shows Connecting. A state with a tunnel but no clock
// counts as off.
TEST(ConnectionToggle, FollowsTheClockNotTheTunnel) {
    AppState quitting = idle();
    // Giving connected_since any value, even a default MonotonicTime, marks the connection clock
    // as running, with no tunnel present.
    quitting.connected_since = MonotonicTime{};  // quitting dropped the tunnel, kept the clock
    quitting.busy = true;
    EXPECT_TRUE(toggle_on(quitting));
    EXPECT_EQ(status_look(quitting, now).title.text, "Connecting");

    AppState recognised = idle();
    recognised.tunnel = tunnel_to("198.51.100.7:51820");
    EXPECT_FALSE(toggle_on(recognised));
    EXPECT_EQ(toggle_label(true), "Disconnect");
    EXPECT_EQ(toggle_label(false), "Connect");
}

// Without a tunnel the bar shows the real IP in the danger colour, the protocol's short name, and
// dashes for the port and the speed. With a tunnel it shows the bracket-free host, the port and a
// rate, all in the muted colour.
TEST(InfoBar, FixedTextsWithoutTunnelEndpointPartsWithIt) {
    const auto muted = [](const char* text) {
        return StyledText{text, TextStyle::MonoSmall, ColourRole::Muted};
    };
    AppState state = idle();
    EXPECT_EQ(info_bar(state), (InfoBar{{"203.0.113.24", TextStyle::MonoSmall, ColourRole::Danger},
                                        muted("WG"),
                                        muted("\u2014"),
                                        muted("\u2014")}));

    state.protocol = Protocol::OpenVPN;
    state.tunnel = tunnel_to("[2001:db8::1]:51820");
    EXPECT_EQ(info_bar(state),
              (InfoBar{muted("2001:db8::1"), muted("OVPN"), muted("51820"), muted("0 Mbit/s")}));

    // An endpoint with no colon has no port, so the port field falls back to the dash.
    state.tunnel = tunnel_to("exit.example");
    EXPECT_EQ(info_bar(state).port, muted("\u2014"));
}

// Every relay label must match two letters, three letters, "wg" and three digits, and its first
// two letters must be the entry's country code in lower case.
TEST(KnownExits, RelayLabelsRepeatTheCountryAndKeepTheirShape) {
    const std::regex shape("[a-z]{2}-[a-z]{3}-wg-[0-9]{3}");
    for (const ExitEntry& entry : known_exits) {
        const std::string label(entry.relay_label);
        EXPECT_TRUE(std::regex_match(label, shape)) << label;
        std::string country(entry.country_code);
        // Shifting by 'a' - 'A' lowercases only upper-case ASCII letters, so this comparison
        // relies on the country codes being written that way.
        for (char& c : country) c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(label.substr(0, 2), country) << label;
    }
}

}  // namespace
}  // namespace velk
