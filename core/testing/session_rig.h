#pragma once
// What a desk session needs around it in a test: fakes of its ports (a
// prompter with scripted answers, a poster the test drains as the main
// thread's loop, a view and a desk platform that record, the Platform port
// installed as a fake that shuts nothing down and records the shortcuts),
// a counting beeper, the main window's models and a quote cache of its own.
// The gateway tables, the clock, the pump and the folders are the caller's.
#include <functional>
#include <string>
#include <vector>

#include "core/broker/quote_cache.h"
#include "core/files/sys_config.h"
#include "core/session/desk_grid_models.h"
#include "core/session/desk_session.h"
#include "core/testing/counting_beeper.h"
#include "core/testing/fake_desk_ports.h"
#include "core/testing/fake_platform.h"
#include "core/testing/scripted_prompter.h"

namespace lingchuan::testing {

struct SessionRig {
    SessionRig() : models({"detail"}) {}
    DeskSessionPorts Ports();

    ScriptedPrompter prompter;
    FakePoster poster;
    FakeDeskView view;
    FakeDeskPlatform platform;
    ScopedFakePlatform machine;  // shutdown and the desktop shortcut
    CountingBeeper beeper;
    QuoteCache cache;
    DeskGridModels models;
};

// Edits "system.ini" of the program folder (read, edited, saved).
void EditSysConfig(const std::function<void(TSysConfig&)>& edit);
// Both clients' broker, investor and password set, fronts as given.
void SetLogins(TSysConfig& config, const std::string& mdFront, const std::string& tradeFront,
               const std::string& broker = "9999", const std::string& investor = "000001",
               const std::string& password = "demo-only");

// The ids in column 0 of a grid, from row 1 down to the first free row.
std::vector<std::string> GridIds(const GridModel& grid);

}  // namespace lingchuan::testing
