#pragma once

#include <chrono>

namespace velk::testing_support {

// Tests must hold on a loaded machine: a sanitizer build on two cores that
// other builds keep busy. Whether a step finishes or is stopped must not
// depend on how busy the machine is.

// For a step the test expects to finish: far above what it takes there, so
// only a fault ever waits it out.
inline constexpr std::chrono::milliseconds limit_to_finish = std::chrono::seconds(20);
// The same for Qt's waits, which take an int of milliseconds.
inline constexpr int limit_to_finish_ms = static_cast<int>(limit_to_finish.count());

// For a step the test expects to be stopped, where nothing else has to finish
// under the same limit: short, so the test stays quick.
inline constexpr std::chrono::milliseconds limit_to_stop = std::chrono::milliseconds(300);

// For a step the test expects to be stopped under a limit that other steps of
// the same run must beat (tools run before it, an answer's head before its
// stalled body): long enough for those, short enough to wait out.
inline constexpr std::chrono::milliseconds shared_limit_to_stop = std::chrono::seconds(3);

// How long a stand-in takes that a limit must stop: far beyond every limit
// that stops it, so it is never done in time.
inline constexpr std::chrono::milliseconds stall = std::chrono::seconds(60);

// How long a stopped step may take past its limit to come back on a loaded
// machine; still far less than the stall it was stopped in.
inline constexpr std::chrono::milliseconds return_after_limit = std::chrono::seconds(5);

// Steps that take longer than limit_to_finish allows, or that a test holds to
// less, each with its own limit.

// A close that needs no tunnel removed is over well within this, even on a
// loaded machine under the sanitizers; a client that waited out its 10-second
// request limit is not.
inline constexpr std::chrono::milliseconds closes_at_once = std::chrono::seconds(5);
// A step of the account flow view test, Quit included: its in-process account
// service answers in milliseconds; the limit only keeps a fault from hanging
// the run.
inline constexpr std::chrono::milliseconds account_flow_step_limit = std::chrono::seconds(10);
// Xvfb accepting clients and writing its display number: far above the moment
// that takes, so only a fault waits it out.
inline constexpr std::chrono::milliseconds display_start_limit = std::chrono::seconds(10);
// velk-demo reporting that it serves, likewise.
inline constexpr std::chrono::milliseconds demo_start_limit = std::chrono::seconds(10);
// velk-demo stopping its services and stand-ins once its input closes, before
// it is killed: seconds at most on a loaded machine.
inline constexpr std::chrono::milliseconds demo_stop_limit = std::chrono::seconds(5);
// Qt finding the AT-SPI bus of a display that has one, once its event loop
// runs: far above the moment that takes.
inline constexpr std::chrono::milliseconds assistive_technology_limit = std::chrono::seconds(10);
// A program the screen reader needs (the D-Bus daemon, speech-dispatcher)
// printing its address or making its socket: seconds at most on a loaded
// machine.
inline constexpr std::chrono::milliseconds screen_reader_start_limit = std::chrono::seconds(20);
// Orca saying all it says after a step: it takes in keys and events in turn
// and speaks through speech-dispatcher.
inline constexpr std::chrono::milliseconds speech_limit = std::chrono::seconds(30);
// The soak test's renewals, up to thousands: far above what they take on a
// loaded machine.
inline constexpr std::chrono::milliseconds soak_renewals_limit = std::chrono::minutes(10);

// Wine: making a prefix starts a dozen programs, and a loaded machine needs its
// time.
inline constexpr std::chrono::milliseconds wine_boot_limit = std::chrono::seconds(300);
// A Windows program run to its end in a prefix (reg query, the setup program,
// stopping the server).
inline constexpr std::chrono::milliseconds wine_program_limit = std::chrono::seconds(60);
// A step of velk.exe under Wine, and the prefix's programs ending: Wine starts
// programs and draws far slower than the development host, and its server
// outlives the last program by seconds.
inline constexpr std::chrono::milliseconds wine_step_limit = std::chrono::seconds(120);
// The Windows unit tests' program under Wine, all its cases: many start programs, each slow
// to start under Wine.
inline constexpr std::chrono::milliseconds windows_unit_tests_limit = std::chrono::minutes(10);
// The uninstaller's work: it hands it to a copy of itself, and the prefix's
// server lingers a few seconds after the last program.
inline constexpr std::chrono::milliseconds uninstall_limit = std::chrono::seconds(120);
// scripts/package making the setup program with makensis, and its checksum.
inline constexpr std::chrono::milliseconds packaging_limit = std::chrono::seconds(120);

}  // namespace velk::testing_support
