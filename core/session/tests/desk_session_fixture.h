#pragma once
// A desk session over fake gateways, ports, clock and pump, in fresh
// folders: the settings complete for both clients and "basic-optimize" "1"
// unless a test edits them before Start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session/desk_session.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/task_grid.h"
#include "core/testing/fake_clock.h"
#include "core/testing/fake_ordlink.h"
#include "core/testing/fake_pump.h"
#include "core/testing/fake_quolink.h"
#include "core/testing/log_tail.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"

namespace lingchuan::testing {

// A desk session of its own over its own rig and fake gateways, shown: a
// later run in the same folders, or one run of a case in folders of its own.
struct ShownSession {
    ShownSession() : session(rig.models, rig.Ports(), ordlink.Api(), quolink.Api()) { session.OnShow(); }
    SessionRig rig;
    FakeOrdlink ordlink;
    FakeQuolink quolink;
    DeskSession session;
};

class DeskSessionTest : public ::testing::Test {
protected:
    DeskSessionTest() : pump(&fake.clock), log(folders.logFile()) {
        EditSysConfig([](TSysConfig& config) {
            SetLogins(config, "tcp://127.0.0.1:41206", "tcp://127.0.0.1:41205");
            config.trans.optimize = "1";
        });
    }

    // Makes the session and shows the window (start-up and the first connect).
    void Start() {
        session = std::make_unique<DeskSession>(rig.models, rig.Ports(), ordlink.Api(), quolink.Api());
        session->OnShow();
    }

    // The gateways answer as their API threads would; the main thread then
    // runs what the handlers posted.
    void MdLogsIn() {
        quolink.handlers().OnFrontConnected();
        CThostFtdcRspUserLoginField answer{};
        quolink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
        rig.poster.RunAll();
    }
    void TradeLogsIn() {
        ordlink.handlers().OnFrontConnected();
        CThostFtdcRspUserLoginField answer{};
        ordlink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
        rig.poster.RunAll();
    }
    void LogIn() {
        MdLogsIn();
        TradeLogsIn();
    }
    void StartLoggedIn() {
        Start();
        LogIn();
    }

    // A newest quote of the contract in the cache, which a dialog's price
    // box holds (the proxy keeps no quote of a contract nobody holds).
    void Quote(const std::string& code, float lastPrice) {
        session->Proxy().AddSubscriber(code, TCTPProxy::kDialogKey);
        auto quote = std::make_shared<TQelKLData>();
        quote->instrumentId = code;
        quote->lastPrice = lastPrice;
        rig.cache.Put(quote);
    }

    // A task as a dialog would add it: in the session list and a monitoring row.
    TQelDataPtr AddTask(int kind, const std::string& code = "ag1212", int status = kStatusActive) {
        auto task = NewTask(kind, code, status);
        session->MonitorList().push_back(task);
        if (status == kStatusActive) AppendTaskRow(rig.models.monitorGrid, *task);
        return task;
    }
    TQelDataPtr NewTask(int kind, const std::string& code = "ag1212", int status = kStatusActive) {
        auto task = std::make_shared<TQelData>();
        task->id = "20261216" + std::to_string(100 + nextId_++);
        task->kind = kind;
        task->code = code;
        task->name = code;
        task->amount = 1;
        task->status = status;
        return task;
    }

    std::string PriceCell(const TQelDataPtr& task) const {
        const int row = FindGridRow(rig.models.monitorGrid, 0, task->id);
        return row < 0 ? "<no row>" : rig.models.monitorGrid.Cell(row, 5);
    }
    int Count(const std::vector<std::string>& calls, const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The log lines since the last call that are one of `wanted`.
    std::vector<std::string> LoggedOf(const std::vector<std::string>& wanted) {
        std::vector<std::string> found;
        for (const std::string& line : log.Take()) {
            if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) found.push_back(line);
        }
        return found;
    }

    ScopedTestFolders folders;
    ScopedFakeClock fake;  // Wednesday 2026-12-16 10:00, trading time
    ScopedFakePump pump;
    LogTail log;
    FakeOrdlink ordlink;
    FakeQuolink quolink;
    SessionRig rig;
    std::unique_ptr<DeskSession> session;

private:
    int nextId_ = 1;
};

}  // namespace lingchuan::testing
