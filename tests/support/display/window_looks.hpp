#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace velk::testing_support {

// Where the fixed 320 x 580 window puts what a user presses, in window pixels.
namespace place {
inline constexpr QPoint account_icon{248, 30};
inline constexpr QPoint back_link{289, 27};
inline constexpr QPoint settings_icon{292, 30};
inline constexpr QPoint connection_switch{160, 396};
inline constexpr QPoint create_account{160, 156};
inline constexpr QPoint voucher_field{160, 266};
inline constexpr QPoint quit{160, 544};  // on Settings
}  // namespace place

// Where controls lie, in window pixels, to see the keyboard's focus mark on them.
namespace control {
inline constexpr QRect account_icon{226, 8, 44, 44};
inline constexpr QRect create_account{16, 137, 288, 40};
inline constexpr QRect quit{16, 524, 288, 40};
}  // namespace control

// Home, settled: not connected, nothing running, no notice.
bool shows_home_idle(const QImage& screen);
// Home with a tunnel up: the amber status panel and the switch turned on.
bool shows_home_connected(const QImage& screen);
// Home after a failure: the status panel in the fault colour, the switch off.
bool shows_home_fault(const QImage& screen);
// The Account page offering to create an account.
bool shows_account_choice(const QImage& screen);
// The keyboard's focus mark, an amber outline 2 px outside the control.
bool shows_focus_mark(const QImage& screen, QRect control);
// The Settings page, its Quit button at the foot.
bool shows_settings(const QImage& screen);
// The row marked as chosen on the Protocol page (0 WireGuard, 1 OpenVPN), or
// -1 when none is.
int chosen_protocol(const QImage& screen);
// The right end of the drawn time-left value on the Account page with an
// account, 0 when the page shows none; a longer text ends further right.
int time_left_end(const QImage& screen);
// Home's header in its normal order: the wordmark at the left, the icons at
// the right.
bool shows_header_left_to_right(const QImage& screen);
// The connection clock's digits on Home.
QImage connection_clock(const QImage& screen);

}  // namespace velk::testing_support
