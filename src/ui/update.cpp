/*
 * Applies one message to the AppState and returns the work to start next. Updater is visited over
 * the message variant: each handler changes state in place and returns nothing, one operation, a
 * batch, an exit, or the quit chain. The busy flag keeps guarded operations from overlapping.
 * Connecting, disconnecting, renewing, creating or checking an account, and redeeming a voucher
 * all set it, and their result handlers clear it, then start any quit that arrived meanwhile.
 * Quitting waits for busy to clear and removes any tunnel before exiting.
 */
#include "ui/update.hpp"

#include <algorithm>

#include "account/account_number.hpp"
#include "platform/utf8.hpp"

namespace velk {
namespace {

Task none() {
    return {};
}
Task run(Operation operation) {
    return Task{std::move(operation)};
}

// A ticket with less than this many seconds left is renewed.
constexpr std::uint64_t renewal_margin = 3600;

// If no paid_until is known, paid time is not treated as over. A value equal to now counts as
// over: paid_until 1000 at now 1000 is over.
bool paid_time_over(const AppState& state, std::uint64_t now) {
    return state.paid_until && *state.paid_until <= now;
}

class Updater {
public:
    Updater(AppState& state, const Clock& clock) : state_(state), clock_(clock) {}

    // Pages and choices: they change what is shown, nothing runs.

    Task operator()(const Navigate& m) {
        state_.page = m.page;
        return none();
    }

    Task operator()(const ExitChosen& m) {
        // With six exits, a row of 9 selects row 5. Choosing an exit also returns to Home.
        state_.selected_exit = std::min(m.row, exit_count - 1);
        state_.page = Page::Home;
        return none();
    }

    Task operator()(const ProtocolChosen& m) {
        state_.protocol = m.protocol;
        return none();
    }

    Task operator()(const ObfuscationChosen& m) {
        state_.obfuscation = m.obfuscation;
        return none();
    }

    Task operator()(const PortForwardingToggled&) {
        state_.port_forwarding = !state_.port_forwarding;
        return none();
    }

    Task operator()(AccountInputChanged& m) {
        state_.account_input = std::move(m.text);
        return none();
    }

    Task operator()(VoucherInputChanged& m) {
        state_.voucher_input = std::move(m.text);
        return none();
    }

    // The tunnel.

    Task operator()(const ToggleConnection&) {
        // Ignored while any guarded operation runs, including the start-up status check, because
        // busy starts as true.
        if (state_.busy) return none();
        state_.notice.reset();
        if (state_.tunnel) {
            state_.busy = true;
            // The disconnect carries copies of the tunnel and the optional profile.
            return run(op::DisconnectTunnel{*state_.tunnel, state_.profile});
        }
        const std::uint64_t now = clock_.unix_now();
        // Expired paid time makes the toggle do nothing, without even setting a notice.
        if (paid_time_over(state_, now)) return none();
        if (!state_.profile || !state_.profile->account) {
            state_.notice = std::string(no_account_hint);
            return none();
        }
        state_.busy = true;
        return run(op::ConnectTunnel{*state_.profile});
    }

    Task operator()(Connected& m) {
        state_.busy = false;
        if (m.result) {
            state_.tunnel = std::move(*m.result);
            state_.connected_since = clock_.monotonic_now();
            state_.connected_for = {};
        } else {
            state_.notice = std::move(m.result.error());
        }
        // A quit that arrived while connecting tears the new tunnel down at once through
        // quit_sequence.
        return state_.quit_requested ? quit_sequence() : none();
    }

    Task operator()(Disconnected& m) {
        state_.busy = false;
        state_.tunnel.reset();
        state_.connected_since.reset();
        state_.connected_for = {};
        // The tunnel is forgotten whether or not the disconnect succeeded; only the notice
        // differs.
        state_.notice = m.result ? std::nullopt : std::optional(std::move(m.result.error()));
        state_.renewal_error.reset();
        // A quit that waited for this disconnect needs no second one, because no tunnel is left,
        // so it exits directly.
        return state_.quit_requested ? Task{ExitCommand{}} : none();
    }

    Task operator()(StatusChecked& m) {
        state_.busy = false;
        if (!m.result) {
            state_.notice = std::move(m.result.error());
        } else if (*m.result) {
            state_.tunnel = std::move(**m.result);
            state_.connected_since = clock_.monotonic_now();
        }
        // Without a quit, renewal_check may start a renewal at once for the tunnel just
        // recognised.
        return state_.quit_requested ? quit_sequence() : renewal_check();
    }

    Task operator()(const Tick& m) {
        if (state_.connected_since) {
            // The result is clamped at zero, so a reading earlier than connected_since never shows
            // a negative time. Connected at 10 s and ticked at 75 s, it shows 65 s.
            state_.connected_for = std::max(m.now - *state_.connected_since,
                                            std::chrono::steady_clock::duration::zero());
        }
        return none();
    }

    Task operator()(const RenewalDue&) { return renewal_check(); }

    Task operator()(Renewed& m) {
        if (m.result) {
            // The new ticket is stored only while a tunnel is still present.
            if (state_.tunnel) state_.tunnel->ticket = std::move(*m.result);
            state_.renewal_error.reset();
        } else {
            // A failed renewal keeps the old ticket, and the next RenewalDue runs the check again.
            state_.renewal_error = std::move(m.result.error());
        }
        return finish_guarded();
    }

    // The profile and the account.

    Task operator()(ProfileLoaded& m) {
        if (m.result) {
            state_.profile = std::move(*m.result);
        } else {
            state_.account_error = std::move(m.result.error());
        }
        Task refresh;
        // If loading failed, the profile stays empty, so no refresh starts and no later account
        // action can start either.
        if (state_.profile && state_.profile->account) {
            refresh =
                run(op::RefreshStatus{state_.profile->accounts_url, *state_.profile->account});
        }
        // renewal_check is repeated here because the run after StatusChecked returns nothing while
        // the profile is still missing. A none part of the batch does nothing.
        return Task{Batch{{std::move(refresh), renewal_check()}}};
    }

    Task operator()(AccountStatusFetched& m) {
        if (m.result) {
            state_.paid_until = *m.result;
            state_.account_error.reset();
        } else {
            state_.account_error = std::move(m.result.error());
        }
        return none();
    }

    Task operator()(const CreateAccount&) {
        // A profile that already has an account ignores the request.
        if (!state_.profile || state_.busy || state_.profile->account) return none();
        state_.busy = true;
        state_.account_error.reset();
        return run(op::CreateAccount{state_.profile->accounts_url});
    }

    Task operator()(AccountCreationFinished& m) {
        // busy stays set through adopt_account's save, and ProfileSaved clears it.
        if (m.result) return adopt_account(std::move(*m.result), 0);
        state_.account_error = std::move(m.result.error());
        return finish_guarded();
    }

    Task operator()(const UseAccountNumber& m) {
        auto number = parse_account_number(m.text);
        // The format is checked before busy, so a malformed number shows its error even while
        // another operation runs.
        if (!number) {
            state_.account_error = std::string(account_number_length_error);
            return none();
        }
        if (!state_.profile || state_.busy) return none();
        state_.busy = true;
        state_.account_error.reset();
        return run(op::CheckAccount{state_.profile->accounts_url, std::move(*number)});
    }

    Task operator()(AccountNumberChecked& m) {
        if (m.result) return adopt_account(std::move(m.result->first), m.result->second);
        state_.account_error = std::move(m.result.error());
        return finish_guarded();
    }

    Task operator()(ProfileSaved& m) {
        // This ends the create or check sequence, which has stayed busy since CreateAccount or
        // UseAccountNumber.
        state_.account_error = m.result ? std::nullopt : std::optional(std::move(m.result.error()));
        return finish_guarded();
    }

    Task operator()(const RedeemVoucher& m) {
        if (state_.busy) return none();
        std::string code(trim_white_space(m.text));
        // Input that is empty after trimming starts nothing and leaves busy as it was.
        if (!state_.profile || !state_.profile->account || code.empty()) return none();
        state_.busy = true;
        state_.account_error.reset();
        return run(op::RedeemVoucher{state_.profile->accounts_url, *state_.profile->account,
                                     std::move(code)});
    }

    Task operator()(VoucherRedeemed& m) {
        if (m.result) {
            state_.paid_until = *m.result;
            // Success clears the code field, while failure leaves the typed code in place.
            state_.voucher_input.clear();
        } else {
            state_.account_error = std::move(m.result.error());
        }
        return finish_guarded();
    }

    Task operator()(const AddTime&) {
        if (!state_.profile) return none();
        // Not guarded by busy, and busy is left unchanged.
        return run(op::OpenAccountPage{*state_.profile});
    }

    Task operator()(SiteOpened& m) {
        state_.account_error = m.result ? std::nullopt : std::optional(std::move(m.result.error()));
        return none();
    }

    // Quitting.

    Task operator()(const Quit&) {
        if (state_.quit_requested) return none();
        state_.quit_requested = true;
        // While busy, the quit is only recorded, and the running operation's result handler starts
        // quit_sequence. A repeated Quit is ignored.
        return state_.busy ? none() : quit_sequence();
    }

private:
    // The end of a guarded operation: busy goes off, and a quit that waited for it goes on.
    Task finish_guarded() {
        state_.busy = false;
        return state_.quit_requested ? quit_sequence() : none();
    }

    // Both account checks start only with a profile, and nothing removes it.
    Task adopt_account(AccountNumber number, std::uint64_t paid_until) {
        Profile& profile = *state_.profile;
        profile.account = std::move(number);
        // paid_until is replaced even with 0, as it is for a newly created account.
        state_.paid_until = paid_until;
        state_.account_input.clear();
        state_.notice.reset();
        // The save carries a copy of the updated profile.
        return run(op::SaveProfile{profile});
    }

    Task renewal_check() {
        // Skipped while another guarded operation runs or a quit is pending, so a renewal never
        // overlaps a connect, a disconnect or a quit.
        if (!state_.tunnel || !state_.profile || state_.busy || state_.quit_requested) {
            return none();
        }
        const std::uint64_t now = clock_.unix_now();
        if (paid_time_over(state_, now)) return none();
        const auto& ticket = state_.tunnel->ticket;
        // A tunnel recognised at start has no ticket yet.
        if (!ticket) return renew();
        // The remainder is clamped at zero for an expired ticket. For example, expires 5000 at now
        // 2000 leaves 3000 s, which is under the 3600 s margin, so renewal goes ahead unless paid
        // time ends by 5000.
        const std::uint64_t left = ticket->expires > now ? ticket->expires - now : 0;
        if (left >= renewal_margin) return none();
        // A ticket that already reaches the end of the paid time gains nothing.
        if (state_.paid_until && ticket->expires >= *state_.paid_until) return none();
        return renew();
    }

    Task renew() {
        state_.busy = true;
        return run(op::RenewTunnel{*state_.tunnel, *state_.profile});
    }

    Task quit_sequence() {
        // The tunnel leaves the state at once, so later messages see no tunnel and the quit chain
        // holds the only copy to disconnect.
        std::optional<ActiveTunnel> tunnel = std::exchange(state_.tunnel, std::nullopt);
        // With no tunnel, the program exits without any disconnect.
        if (!tunnel) return Task{ExitCommand{}};
        state_.busy = true;
        return Task{QuitChain{op::DisconnectTunnel{std::move(*tunnel), state_.profile}}};
    }

    AppState& state_;
    const Clock& clock_;
};

}  // namespace

Task update(AppState& state, Message message, const Clock& clock) {
    // Updater holds references to state and clock only for the duration of this one call.
    return std::visit(Updater(state, clock), message);
}

}  // namespace velk
