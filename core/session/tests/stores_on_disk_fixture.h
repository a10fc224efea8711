#pragma once
// A desk session whose store files the test reads back as the next start
// would, whose writes it can make fail as a full disk would, and which it
// can kill and start again: for the tests of what the stores hold on disk.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dialogs/dialog_catalog.h"
#include "core/dialogs/dialog_quote.h"
#include "core/dialogs/task_dialog_opener.h"
#include "core/files/file_io.h"
#include "core/session/tests/desk_session_fixture.h"
#include "core/tasks/send_journal.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/text/errors.h"
#include "core/testing/dialog_rig.h"

namespace lingchuan::testing {


inline std::vector<std::string> FileIds(int kind) {
    std::vector<std::string> ids;
    const TTransRecord store(kind);
    for (const TQelDataPtr& task : store.tasks()) ids.push_back(task->id);
    return ids;
}

inline TQelDataPtr FileTask(int kind, const std::string& id) {
    const TTransRecord store(kind);
    for (const TQelDataPtr& task : store.tasks())
        if (task->id == id) return task;
    return nullptr;
}

// A write of the named files fails as a full disk would, while in scope.
class FailingWrites {
public:
    explicit FailingWrites(std::string fileName) : FailingWrites(std::vector<std::string>{std::move(fileName)}) {}
    explicit FailingWrites(std::vector<std::string> fileNames) {
        SetWriteFaultForTesting([fileNames](const std::filesystem::path& target) {
            for (const std::string& name : fileNames)
                if (target.filename() == name) throw FileError("disk full (test)", ENOSPC);
        });
    }
    ~FailingWrites() { SetWriteFaultForTesting({}); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};

// One monitoring pass of a session at the given last price of ag1212 (the
// day's limits wide).
inline void PassOn(DeskSession& session, SessionRig& rig, float price) {
    session.Proxy().AddSubscriber("ag1212", TCTPProxy::kDialogKey);
    auto quote = std::make_shared<TQelKLData>();
    quote->instrumentId = "ag1212";
    quote->lastPrice = price;
    quote->lowerLimitPrice = 1000;
    quote->upperLimitPrice = 5000;
    rig.cache.Put(quote);
    session.tracePrice();
}

// Both gateways of a session started again log in.
inline void LogInAgain(ShownSession& shown) {
    shown.quolink.handlers().OnFrontConnected();
    shown.ordlink.handlers().OnFrontConnected();
    CThostFtdcRspUserLoginField answer{};
    shown.quolink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    shown.ordlink.handlers().OnRspUserLogin(&answer, nullptr, 1, 1);
    shown.rig.poster.RunAll();
}

class StoresOnDiskTest : public DeskSessionTest {
protected:
    StoresOnDiskTest() : dialogs(Services()) { InstallDialogTestProducts(); }
    ~StoresOnDiskTest() override { SetWriteFaultForTesting({}); }

    DialogServices Services() {
        DialogServices services;
        services.prompter = &rig.prompter;
        services.quoteRunner = &runner;
        return services;
    }

    // A fixed-price buy entered through its dialog; null when the OK did
    // not take it (the monitoring file could not be written).
    TQelDataPtr EnterFixedPriceBuy(const std::string& level, const std::string& lots = "1") {
        const std::size_t tasks = session->MonitorList().size();
        StrategyDialogModel& model = *dialogs.Model(kFixedPriceBuy);
        EXPECT_TRUE(dialogs.OpenNewTask(kFixedPriceBuy, DialogRunOf(*session)));
        const std::size_t said = rig.prompter.entries().size();
        model.SetText("ccb_code", "ag1212");
        model.LeaveContract();
        model.SetText("edit_price", level);
        model.SetText("edit_amount", lots);
        model.SetText("edit_floatPrice", "1");
        model.Ok();
        for (std::size_t i = said; i < rig.prompter.entries().size(); ++i) {
            // A store that cannot be written is said by the session, not the dialog.
            const std::string& text = rig.prompter.entries()[i].text;
            EXPECT_EQ(text.rfind("任务文件", 0), 0u) << text;
        }
        return session->MonitorList().size() > tasks ? session->MonitorList().back() : nullptr;
    }

    // One monitoring pass at the given last price (the day's limits wide).
    void PassAt(float price) { PassOn(*session, rig, price); }

    int Orders() const { return static_cast<int>(ordlink.orders().size()); }

    // The desk ends without its session-end save (a kill, a power cut) and
    // starts again.
    std::unique_ptr<ShownSession> KillAndStartAgain() {
        session.reset();
        return std::make_unique<ShownSession>();
    }

    InlineQuoteRunner runner;
    StrategyDialogModels dialogs;
};

}  // namespace lingchuan::testing
