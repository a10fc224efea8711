#pragma once
// The first step of the program: refuse to run beside a desk that already
// runs for this user.
#include <functional>
#include <string>

namespace lingchuan {

class SingleInstance;

// Shows a message with a caption and an OK button, and returns when it is
// dismissed (a message box in the program, a recorder in tests).
using InformUser = std::function<void(const std::string& text, const std::string& caption)>;

enum class StartDecision { kRun, kRefused, kFailed };

inline constexpr const char* kAlreadyRunningText = "翎川期货自动交易软件已经运行！";
inline constexpr const char* kAlreadyRunningCaption = "提示！";
// Followed by the reason, when the desk cannot start at all.
inline constexpr const char* kCannotStartText = "翎川期货自动交易软件无法启动：";

// kRun: this is the only desk. kRefused: one already runs; the user was told
// "翎川期货自动交易软件已经运行！" ("提示！"). kFailed: whether one runs cannot be
// told safely (an unfit runtime folder); the user was told why.
StartDecision CheckSingleInstance(SingleInstance& instance, const InformUser& inform);

}  // namespace lingchuan
