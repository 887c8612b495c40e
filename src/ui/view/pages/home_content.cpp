#include "ui/view/pages/home_content.hpp"

#include "ui/view/pages/endpoint_parts.hpp"

namespace velk {
namespace {

// Shown where the machine's own address would be; nothing is looked up.
constexpr std::string_view unprotected_address = "203.0.113.24";
constexpr std::string_view no_value = "\u2014";

StyledText styled(std::string_view text, TextStyle style, ColourRole colour) {
    return {std::string(text), style, colour};
}

StyledText connected_subtitle(const AppState& state) {
    if (state.renewal_error) {
        return styled("Renewal failed, retrying. " + *state.renewal_error, TextStyle::MonoSmall,
                      ColourRole::Danger);
    }
    return styled(endpoint_host(state.tunnel->endpoint) + " \u00b7 " + state.tunnel->address,
                  TextStyle::MonoSmall, ColourRole::Muted);
}

std::string two_digits(long long n) {
    std::string text = std::to_string(n);
    if (n < 10) text.insert(0, 1, '0');
    return text;
}

}  // namespace

StatusLook status_look(const AppState& state, std::uint64_t now) {
    if (state.tunnel) {
        return {StatusKind::Protected,
                styled(timer_text(state.connected_for), TextStyle::Timer, ColourRole::Text),
                connected_subtitle(state), true};
    }
    if (state.busy) {
        return {
            StatusKind::Unprotected, styled("Connecting", TextStyle::Display, ColourRole::Muted),
            styled("Registering a fresh key with the exit.", TextStyle::Small, ColourRole::Muted),
            false};
    }
    if (state.paid_until && *state.paid_until <= now) {
        return {
            StatusKind::Unprotected, styled("No time left", TextStyle::Display, ColourRole::Danger),
            styled("Add time on the Account page to connect.", TextStyle::Small, ColourRole::Muted),
            false};
    }
    if (state.notice) {
        return {StatusKind::Fault, styled("No tunnel", TextStyle::Display, ColourRole::Danger),
                styled(*state.notice, TextStyle::Small, ColourRole::Muted), false};
    }
    return {StatusKind::Unprotected,
            styled(unprotected_address, TextStyle::Display, ColourRole::Danger),
            styled("Not connected. Your real IP is visible to every site you open.",
                   TextStyle::Small, ColourRole::Muted),
            false};
}

std::string status_announcement(const StatusLook& look) {
    std::string text(badge_text(look.kind));
    if (look.kind != StatusKind::Protected) text += ". " + look.title.text;
    // Failures are the subtitles drawn in danger (a renewal) or under a fault.
    if (look.kind == StatusKind::Fault || look.subtitle.colour == ColourRole::Danger) {
        text += ". " + look.subtitle.text;
    }
    return text;
}

std::string timer_text(std::chrono::steady_clock::duration connected_for) {
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(connected_for).count();
    return two_digits(s / 3600) + ":" + two_digits(s / 60 % 60) + ":" + two_digits(s % 60);
}

bool toggle_on(const AppState& state) {
    return state.connected_since.has_value();
}

std::string_view toggle_label(bool on) {
    return on ? "Disconnect" : "Connect";
}

InfoBar info_bar(const AppState& state) {
    const auto muted = [](std::string_view text) {
        return styled(text, TextStyle::MonoSmall, ColourRole::Muted);
    };
    const std::string_view protocol = state.protocol == Protocol::WireGuard ? "WG" : "OVPN";
    if (!state.tunnel) {
        return {styled(unprotected_address, TextStyle::MonoSmall, ColourRole::Danger),
                muted(protocol), muted(no_value), muted(no_value)};
    }
    const std::string& endpoint = state.tunnel->endpoint;
    return {muted(endpoint_host(endpoint)), muted(protocol),
            muted(endpoint_port(endpoint).value_or(std::string(no_value))), muted("0 Mbit/s")};
}

}  // namespace velk
