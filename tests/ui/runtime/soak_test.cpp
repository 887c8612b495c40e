// A client left running for days: connections and renewals through the real
// runtime, against the demo services and stand-ins, leave no descriptor,
// thread or memory behind.

#include <malloc.h>
#include <QObject>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "client_with_demo.hpp"
#include "test_limits.hpp"
#include "ui/runtime/operation_runner.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct ProcessCounts {
    int descriptors = 0;
    int threads = 0;
    long resident_kib = 0;
    std::size_t heap_in_use_kib = 0;  // handed out by the allocator and not given back
};

// Descriptors and threads are exact counts, which a leak moves within a few
// cycles; resident memory is not, and shows a slow leak only over a long run.
// The short run is the default; scripts/test-loaded asks for the full one.
struct SoakLength {
    int cycles;
    int renewals;
};

SoakLength soak_length() {
    const char* full = std::getenv("VELK_SOAK_FULL");
    if (full && std::string_view(full) == "1") return {.cycles = 200, .renewals = 2000};
    return {.cycles = 20, .renewals = 200};
}

std::ostream& operator<<(std::ostream& out, const ProcessCounts& counts) {
    return out << counts.descriptors << " descriptors, " << counts.threads << " threads, "
               << counts.resident_kib << " KiB resident, " << counts.heap_in_use_kib
               << " KiB of heap in use";
}

long resident_kib() {
    // What the allocator keeps cached for later is not the client's to answer for.
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    for (std::string field; status >> field;) {
        if (field == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    ADD_FAILURE() << "VmRSS is missing from /proc/self/status";
    return 0;
}

ProcessCounts count_this_process() {
    ProcessCounts counts;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++counts.descriptors;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
        ++counts.threads;
    counts.resident_kib = resident_kib();
    counts.heap_in_use_kib = mallinfo2().uordblks / 1024;
    return counts;
}

// The runtime's workers, and the name lookups of its transfers, end with their work, each a
// moment after the operation has answered; once only the main thread is left, descriptors and
// threads are exact counts. A thread that never ends fails here.
ProcessCounts count_when_idle() {
    ProcessCounts counts;
    EXPECT_TRUE(QTest::qWaitFor([&counts] { return (counts = count_this_process()).threads == 1; },
                                testing_support::limit_to_finish_ms))
        << "threads besides the main one still running: " << counts.threads - 1;
    return counts;
}

class Soak : public ClientWithDemo {
protected:
    // Tickets last an hour and are renewed in their last hour: with the clock
    // two hours behind the services none falls due, two hours ahead each is
    // due as soon as it arrives.
    static constexpr std::chrono::seconds none_due = -2h;
    static constexpr std::chrono::seconds all_due = 2h;

    Soak() { clock_.shift = none_due; }

    void connect_or_disconnect(Runtime& runtime, bool connected) {
        runtime.dispatch(ToggleConnection{});
        ASSERT_TRUE(settles(runtime, [&](const AppState& s) {
            return s.tunnel.has_value() == connected || s.notice;
        }));
        ASSERT_FALSE(runtime.state().notice) << *runtime.state().notice;
    }
};

TEST_F(Soak, ConnectionsAndRenewalsLeaveNothingBehind) {
    const SoakLength length = soak_length();

    // The renewal timer asks all the time; the clock decides whether a ticket is due.
    Runtime runtime(clock_, run_operation, TimerPeriods{.renewal = 1ms});
    runtime.start(boot());
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.profile.has_value(); }));
    runtime.dispatch(CreateAccount{});
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.profile->account.has_value(); }));
    runtime.dispatch(RedeemVoucher{demo_.vouchers().at(0)});
    ASSERT_TRUE(settles(runtime, [](const AppState& s) { return s.paid_until > 0u; }));

    const auto cycles_began = std::chrono::steady_clock::now();
    ProcessCounts first;
    ProcessCounts tenth;
    for (int cycle = 1; cycle <= length.cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NO_FATAL_FAILURE(connect_or_disconnect(runtime, true));
        ASSERT_NO_FATAL_FAILURE(connect_or_disconnect(runtime, false));
        if (cycle == 1) first = count_when_idle();
        if (cycle == 10) tenth = count_when_idle();
    }
    const ProcessCounts after_cycles = count_when_idle();
    const auto cycles_ended = std::chrono::steady_clock::now();

    ASSERT_NO_FATAL_FAILURE(connect_or_disconnect(runtime, true));
    const auto renewals_began = std::chrono::steady_clock::now();
    int renewed = 0;
    std::optional<TicketIssued> ticket = runtime.state().tunnel->ticket;
    QObject::connect(&runtime, &Runtime::state_changed, [&](const AppState& state) {
        if (!state.tunnel || state.tunnel->ticket == ticket) return;
        ticket = state.tunnel->ticket;
        ++renewed;
    });
    clock_.shift = all_due;
    ASSERT_TRUE(reaches(
        runtime, [&](const AppState&) { return renewed >= length.renewals; },
        static_cast<int>(testing_support::soak_renewals_limit.count())))
        << "renewed " << renewed << " times";
    const auto renewals_ended = std::chrono::steady_clock::now();
    clock_.shift = none_due;
    ASSERT_TRUE(settles(runtime, [](const AppState&) { return true; }));
    EXPECT_FALSE(runtime.state().renewal_error) << *runtime.state().renewal_error;
    ASSERT_NO_FATAL_FAILURE(connect_or_disconnect(runtime, false));
    const ProcessCounts last = count_when_idle();

    const auto seconds = [](auto span) { return std::chrono::duration<double>(span).count(); };
    std::cout << length.cycles << " cycles took " << seconds(cycles_ended - cycles_began) << " s, "
              << renewed << " renewals " << seconds(renewals_ended - renewals_began) << " s\n";
    std::cout << "After cycle 1:   " << first << "\nAfter cycle 10:  " << tenth << "\nAfter cycle "
              << length.cycles << ": " << after_cycles << "\nAfter " << renewed
              << " renewals and a last cycle: " << last << std::endl;
    EXPECT_EQ(last.descriptors, first.descriptors);
    EXPECT_LT(last.resident_kib - tenth.resident_kib, 1024) << "KiB more resident";
}

}  // namespace
}  // namespace velk
