// A desk without a display, for the end-to-end tests that end it abruptly:
// the desk session over both real gateway libraries against a simfront that
// the test runs, with the program, user and runtime folders given on the
// command line, on a fake clock in trading time whose waits pass at once.
// It runs a monitoring pass every few milliseconds of real time (two
// seconds of its own clock) until it is killed, or until SIGTERM, which
// closes the desk as the window's close does (the session-end save). Once
// the desk is shown it writes the file "desk-shown" in the runtime folder.
//
//   desk_session_child <program folder> <user folder> <runtime folder>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "core/broker/gateway_bindings.h"
#include "core/files/paths.h"
#include "core/session/desk_session.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_pump.h"
#include "core/testing/session_rig.h"

namespace {

std::atomic<bool> g_closeAsked{false};

void AskClose(int) { g_closeAsked.store(true); }

}  // namespace

int main(int argc, char** argv) {
    using namespace lingchuan;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <program folder> <user folder> <runtime folder>\n", argv[0]);
        return 2;
    }
    SetProgramDir(argv[1]);
    SetUserDataDir(argv[2]);
    SetRuntimeDir(argv[3]);
    std::signal(SIGTERM, AskClose);

    testing::ScopedFakeClock fake;  // a Wednesday at 10:00: trading time
    fake.clock.Set(2026, 12, 16, 10, 0);
    testing::ScopedFakePump pump(&fake.clock);
    testing::SessionRig rig;
    auto session = std::make_unique<DeskSession>(rig.models, rig.Ports(), LoadOrdlinkApi(ORDLINK_LIBRARY_PATH),
                                                 LoadQuolinkApi(QUOLINK_LIBRARY_PATH));
    session->OnShow();
    std::ofstream(std::filesystem::path(argv[3]) / "desk-shown").put('\n');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!g_closeAsked.load() && std::chrono::steady_clock::now() < deadline) {
        rig.poster.RunAll();
        if (session->MdState() == 1 && session->TradeState() == 1) {
            fake.clock.Advance(2000);
            session->tracePrice();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    session->closeAppNoPrompt();
    rig.poster.RunAll();
    return 0;
}
