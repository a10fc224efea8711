/*
 * Wires the rig's fakes into the desk session's port table and offers helpers that edit the saved
 * system settings and read task ids back from a grid.
 */
#include "core/testing/session_rig.h"

namespace lingchuan::testing {

DeskSessionPorts SessionRig::Ports() {
    DeskSessionPorts ports;
    // The table holds pointers into the rig, so the rig must outlive any session given these
    // ports.
    ports.view = &view;
    ports.platform = &platform;
    ports.prompter = &prompter;
    ports.poster = &poster;
    ports.beeper = &beeper;
    ports.cache = &cache;
    return ports;
}

void EditSysConfig(const std::function<void(TSysConfig&)>& edit) {
    TSysConfig config;
    // Loading first keeps every setting the edit does not touch when the file is saved again.
    LoadSysConfig(config);
    edit(config);
    SaveSysConfig(config);
}

void SetLogins(TSysConfig& config, const std::string& mdFront, const std::string& tradeFront,
               const std::string& broker, const std::string& investor, const std::string& password) {
    TTransParam& t = config.trans;
    t.mdBroker = t.tradeBroker = broker;
    t.mdInvestor = t.tradeInvestor = investor;
    t.mdPassword = t.tradePassword = password;
    t.mdFrontAddress = mdFront;
    t.tradeFrontAddress = tradeFront;
}

std::vector<std::string> GridIds(const GridModel& grid) {
    std::vector<std::string> ids;
    // For column 0 reading "id", "A", "B", "", "C", the result is A and B: the header row is
    // skipped and C, below the gap, is not listed.
    for (int row = 1; row < grid.RowCount() && !grid.Cell(row, 0).empty(); ++row) ids.push_back(grid.Cell(row, 0));
    return ids;
}

}  // namespace lingchuan::testing
