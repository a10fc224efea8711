#pragma once
// The state codes that both gateway clients report to the main window, and
// the values of their login state.
namespace lingchuan {

// Reported codes.
inline constexpr int kStateFrontConnected = 9;
inline constexpr int kStateFrontDisconnected = -9;
inline constexpr int kStateLoggedIn = 1;
inline constexpr int kStateLoginFailed = -1;

// loginState: 0 before the first login answer and while the front is down.
inline constexpr int kLoginNone = 0;

}  // namespace lingchuan
