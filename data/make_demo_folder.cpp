// Prepares a demo installation of the desk against a running simfront:
//   make_demo_folder --program DIR --user DIR --md tcp://host:port --trade tcp://host:port
//                    [--broker 9999] [--investor 000001] [--timed-at hh:mm]
//                    [--keep-stores]
// The broker password comes from the environment (LINGCHUAN_DEMO_PASSWORD),
// so that it shows in no process list. It writes, through the core:
//   DIR/system.ini         the encoded settings: both clients' logins and
//                          fronts, tasks kept across runs ("basic-optimize"
//                          "1"), the desk kept running after the session
//                          ("basic-exitPolicy" "4"), the tray icon, the beep,
//                          a default float difference of one price tick,
//                          the disclaimer agreed (a demo against simfront)
//   DIR/mywatch.dat        a few contracts of simfront's table
//   USER/*_kiv.dat         the task stores: demo tasks in the monitoring
//                          store (fixed-price tasks one tick from the start
//                          of simfront's walk, timed tasks at --timed-at,
//                          one far from the market, a quick buy for
//                          Ctrl+F11); the other two stores empty
//   USER/config.ini        the task id sequence
// USER is the user folder the desk will use (…/Qel). With --keep-stores the
// task stores and the id sequence stay as the last run left them; only the
// settings (simfront's ports change at every start) and my contracts are
// written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/statement.h"
#include "core/files/id_sequence.h"
#include "core/files/paths.h"
#include "core/files/sys_config.h"
#include "core/tasks/my_watch.h"
#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"

namespace lingchuan {
namespace {

struct DemoOptions {
    std::filesystem::path programDir;
    std::filesystem::path userDir;
    std::string mdFront;
    std::string tradeFront;
    std::string broker = "9999";
    std::string investor = "000001";
    std::string password;
    std::string timedAt;  // "hh:mm" of the timed buy; none when empty
    bool keepStores = false;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: make_demo_folder --program DIR --user DIR --md tcp://host:port --trade tcp://host:port\n"
                 "                        [--broker CODE] [--investor CODE] [--timed-at hh:mm]\n"
                 "       (the password comes from LINGCHUAN_DEMO_PASSWORD)\n");
    return 2;
}

TQelDataPtr DemoTask(int kind, const std::string& code, const std::string& name, int amount, float floatPrice) {
    auto task = std::make_shared<TQelData>();
    task->id = NewTaskId();
    task->kind = kind;
    task->code = code;
    task->name = name;
    task->amount = amount;
    task->floatPrice = floatPrice;
    task->status = kStatusActive;
    return task;
}

void WriteSettings(const DemoOptions& options) {
    TSysConfig config;
    LoadSysConfig(config);
    TTransParam& t = config.trans;
    t.mdBroker = t.tradeBroker = options.broker;
    t.mdInvestor = t.tradeInvestor = options.investor;
    t.mdPassword = t.tradePassword = options.password;
    t.mdFrontAddress = options.mdFront;
    t.tradeFrontAddress = options.tradeFront;
    t.optimize = "1";
    t.exitPolicy = "4";
    t.minToTray = "1";
    t.audioPrompt = "1";
    t.colorPolicy = "0";
    // The strategy dialogs fill the float difference with one price tick.
    t.defaultFloatPrice = "1";
    SaveSysConfig(config);
    // A demo against the simulated front: the disclaimer is taken as read,
    // so that a desk under Xvfb, where nobody can answer, starts.
    RecordStatementAgreed(config);
}

void WriteMyContracts() {
    TMyWatch& watch = GetMyWatch();
    for (const auto& [code, name] : std::map<std::string, std::string>{
             {"ag2412", "沪银2412"}, {"cu2501", "沪铜2501"}, {"m2501", "豆粕2501"}, {"rb2501", "螺纹钢2501"}}) {
        watch.Add(code, name);
    }
}

// simfront's walk starts at the pre-settlement price (rb2501 3500, m2501
// 3200, cu2501 75000, ag2412 7500) and moves by at most one tick every half
// second.
int WriteStores(const DemoOptions& options) {
    TTransRecord monitoring(0), submitted(1), cancelled(-1);
    monitoring.tasks().clear();
    submitted.tasks().clear();
    cancelled.tasks().clear();

    // One tick either side of the start: the first step of the walk
    // reaches one of them; the other fires when the walk gets there.
    TQelDataPtr buy = DemoTask(kFixedPriceBuy, "rb2501", "螺纹钢2501", 1, 1);
    buy->buyPrice = 3499;
    monitoring.tasks().push_back(buy);
    TQelDataPtr sale = DemoTask(kFixedPriceSale, "rb2501", "螺纹钢2501", 1, 1);
    sale->salePrice = 3501;
    monitoring.tasks().push_back(sale);
    if (!options.timedAt.empty()) {
        // No price band: they trade at that minute, whatever the price.
        TQelDataPtr timedBuy = DemoTask(kTimedBuy, "cu2501", "沪铜2501", 1, 10);
        timedBuy->startTime = options.timedAt;
        monitoring.tasks().push_back(timedBuy);
        TQelDataPtr timedSale = DemoTask(kTimedSale, "m2501", "豆粕2501", 1, 1);
        timedSale->startTime = options.timedAt;
        monitoring.tasks().push_back(timedSale);
    }
    // Watches ag2412 far above the market, so that its quote is at hand
    // for the quick buy below.
    TQelDataPtr watch = DemoTask(kFixedPriceSale, "ag2412", "沪银2412", 1, 1);
    watch->salePrice = 7600;
    monitoring.tasks().push_back(watch);
    // Waits for Ctrl+F11.
    TQelDataPtr quick = DemoTask(kQuickBuy, "ag2412", "沪银2412", 1, 1);
    monitoring.tasks().push_back(quick);

    monitoring.Save();
    submitted.Save();
    cancelled.Save();
    return static_cast<int>(monitoring.tasks().size());
}

}  // namespace
}  // namespace lingchuan

int main(int argc, char** argv) {
    using namespace lingchuan;
    DemoOptions options;
    std::vector<char*> args(argv, argv + argc);
    const auto keep = std::find(args.begin() + 1, args.end(), std::string_view("--keep-stores"));
    if (keep != args.end()) {
        options.keepStores = true;
        args.erase(keep);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--program") options.programDir = value;
        else if (name == "--user") options.userDir = value;
        else if (name == "--md") options.mdFront = value;
        else if (name == "--trade") options.tradeFront = value;
        else if (name == "--broker") options.broker = value;
        else if (name == "--investor") options.investor = value;
        else if (name == "--timed-at") options.timedAt = value;
        else return Usage();
    }
    if (argc % 2 == 0 || options.programDir.empty() || options.userDir.empty() || options.mdFront.empty() ||
        options.tradeFront.empty()) {
        return Usage();
    }
    if (const char* password = std::getenv("LINGCHUAN_DEMO_PASSWORD")) options.password = password;
    if (options.password.empty()) {
        std::fprintf(stderr, "make_demo_folder: LINGCHUAN_DEMO_PASSWORD is not set\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(options.programDir);
        std::filesystem::create_directories(options.userDir);
        SetProgramDir(options.programDir);
        SetUserDataDir(options.userDir);
        WriteSettings(options);
        WriteMyContracts();
        if (options.keepStores) {
            std::printf("demo folder: settings for %s and %s, the tasks of the last run kept\n",
                        options.mdFront.c_str(), options.tradeFront.c_str());
            return 0;
        }
        const int tasks = WriteStores(options);
        std::printf("demo folder: settings for %s and %s, %d demo tasks\n", options.mdFront.c_str(),
                    options.tradeFront.c_str(), tasks);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_folder: %s\n", error.what());
        return 1;
    }
}
