// velk as a blind user meets it: Orca, a real screen reader, listens while the
// keyboard alone drives the real program against the demo services. Each step
// is keys pressed and what must be heard after them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "announcements.hpp"
#include "end_to_end.hpp"
#include "missing_tool.hpp"
#include "screen_reader.hpp"

namespace velk::e2e {
namespace {

using namespace std::chrono_literals;

// Orca's command for the window's title: its modifier, Insert, with Enter on
// the number pad.
constexpr const char* read_title = "Insert+KP_Enter";

// Orca speaks an announcement as a notification.
std::vector<std::string> notification(std::vector<std::string> phrases) {
    phrases.front().insert(0, "notification ");
    return phrases;
}

struct Step {
    const char* what;
    std::vector<std::string> keys;
    // Each heard in this order, a phrase within one text.
    std::vector<std::string> heard;
};

class WithScreenReader : public EndToEnd {
protected:
    void SetUp() override {
        if (const auto missing = ScreenReader::missing_requirement()) VELK_MISSING_TOOL(*missing);
        reader_ = std::make_unique<ScreenReader>(folder_.path(), environment_);
        watch(reader_->speech_folder());
        ASSERT_TRUE(hears("Orca starting", {"Screen reader on."}, 0));
    }

    // Presses the keys, then waits until the phrases have been said, in order,
    // in what was said from the `from`th text on.
    bool hears(const std::string& what, const std::vector<std::string>& phrases, std::size_t from,
               const std::vector<std::string>& keys = {}) {
        for (const std::string& key : keys) press(key);
        const bool heard = wait_for(
            what + " heard", [&] { return said_in_order(phrases, from); },
            testing_support::speech_limit);
        if (!heard) ADD_FAILURE() << "Heard since:\n" << spoken_since(from);
        return heard;
    }

    void take(const Step& step) { hears(step.what, step.heard, spoken_count(), step.keys); }

    // Enter in a field asks the demo, which answers within milliseconds, sooner than
    // Orca takes in the press of a key; a press it gets to after an announcement cuts
    // the announcement short. The demo answers once Orca has echoed the press.
    void submit(const Step& step) {
        const std::size_t from = spoken_count();
        demo().pause();
        const bool taken_in = hears("the press of Enter", {"return"}, from, {"Return"});
        demo().resume();
        if (taken_in) hears(step.what, step.heard, from);
    }

    std::string spoken_since(std::size_t from) const {
        const std::vector<std::string> spoken = reader_->spoken();
        std::string text;
        for (std::size_t i = from; i < spoken.size(); ++i) text += "  '" + spoken[i] + "'\n";
        return text;
    }

    std::size_t spoken_count() const { return reader_->spoken().size(); }

private:
    // A phrase after "not " is not said: "checked" is not in "not checked".
    static bool says(const std::string& text, const std::string& phrase) {
        for (auto at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
            if (at < 4 || text.compare(at - 4, 4, "not ") != 0) return true;
        }
        return false;
    }

    bool said_in_order(const std::vector<std::string>& phrases, std::size_t from) const {
        const std::vector<std::string> spoken = reader_->spoken();
        std::size_t at = from;
        for (const std::string& phrase : phrases) {
            while (at < spoken.size() && !says(spoken[at], phrase)) ++at;
            if (at == spoken.size()) return false;
        }
        return true;
    }

    testing_support::ScratchFolder folder_;
    testing_support::ScopedEnvironment environment_;
    std::unique_ptr<ScreenReader> reader_;
};

TEST_F(WithScreenReader, EveryPageSpeaksWhatItShowsAndEveryChangeIsTold) {
    const std::size_t before_start = spoken_count();
    ASSERT_TRUE(start_client());
    focus_window();
    ASSERT_TRUE(hears("the window", {"velk", "Home"}, before_start));

    const Step account[] = {
        {"the title", {read_title}, {"velk"}},
        {"the account icon", {"Tab"}, {"Account"}},
        {"the Account page", {"Return"}, {"Account"}},
        {"a new account", {"Tab", "space"}, announced::new_account},
        {"the first Tab into the voucher field", {"Tab"}, {"Voucher code"}},
    };
    for (const Step& step : account) take(step);
    type(demo().vouchers().at(0));
    submit({"the voucher's time", {}, announced::voucher_time});
    press("ctrl+a");
    type("NOPE-0000");
    submit({"the refusal", {}, announced::refused_voucher});

    const Step home[] = {
        {"Escape back to Home, on the account icon", {"Escape"}, {"Account"}},
        {"the exit row", {"Tab", "Tab"}, {"Stavanger", "NO, 14 ms", "Opens the exit list"}},
        {"the switch", {"Tab"}, {"Connection", "not checked"}},
        {"connecting", {"space"}, notification(announced::connected)},
    };
    for (const Step& step : home) take(step);
    ASSERT_TRUE(home_is_connected());

    // The clock runs on screen and says nothing.
    const std::size_t connected = spoken_count();
    std::this_thread::sleep_for(5s);
    EXPECT_EQ(spoken_since(connected), "") << "spoken while connected";

    const Step rest[] = {
        {"disconnecting", {"space"}, notification(announced::not_connected)},
        {"the exit list", {"shift+Tab", "Return", "Tab"}, {"Stavanger", "selected radio button"}},
        {"another exit", {"Tab"}, {"Oslo", "not selected", "NO, 18 ms"}},
        {"the exit chosen, back on Home", {"space"}, {"Oslo", "NO, 18 ms"}},
        {"the Settings page", {"shift+Tab", "Return"}, {"Settings"}},
        {"Protocol", {"Tab"}, {"Protocol", "WireGuard"}},
        {"Obfuscation", {"Tab"}, {"Obfuscation", "Off"}},
        {"Port forwarding", {"Tab"}, {"Port forwarding", "Off"}},
        {"App info", {"Tab"}, {"App info", "0.1.0"}},
        {"the Protocol page",
         {"shift+Tab", "shift+Tab", "shift+Tab", "Return", "Tab", "Tab"},
         {"OpenVPN", "not selected"}},
        {"OpenVPN chosen", {"space"}, {"selected"}},
        {"Escape back to Settings, on Protocol", {"Escape"}, {"Protocol", "OpenVPN"}},
        {"the Port forwarding page",
         {"Tab", "Tab", "Return", "Tab"},
         {"Forward a port", "not checked"}},
        {"port forwarding on", {"space"}, {"checked"}},
    };
    for (const Step& step : rest) take(step);
}

}  // namespace
}  // namespace velk::e2e
