#pragma once
// The first steps of the program: refuse to run beside a desk that already
// runs for this user, and never over an update's install that is under way
// or was cut off.
#include <filesystem>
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

// The updater is putting files in place in the program folder right now.
inline constexpr const char* kUpdateInstallingText = "正在安装更新，请在更新完成后再启动翎川期货自动交易软件。";
// An install cut off earlier was finished or undone, and with it the program
// file of this very desk changed.
inline constexpr const char* kUpdateSettledText = "上次中断的更新已处理完毕，请重新启动翎川期货自动交易软件。";

// Before anything is read from the program folder `programDir`: an update
// install that was cut off there is finished or undone first (under the
// folder's update lock; core/files/install_recovery.h).
//   kRun      nothing was cut off, or it was settled and `runningProgram`
//             (this process's program file) is still the folder's desk
//   kRefused  an updater holds the lock with an install under way
//             (kUpdateInstallingText), or settling it replaced the desk's
//             own program file (kUpdateSettledText): the trader starts again
//   kFailed   the install can be neither finished nor undone: the trader is
//             told kCannotStartText and why
// Every message has the caption kAlreadyRunningCaption.
StartDecision CheckCutOffUpdate(const std::filesystem::path& programDir, const InformUser& inform,
                                const std::filesystem::path& runningProgram = "/proc/self/exe");

}  // namespace lingchuan
