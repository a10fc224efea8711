// A desk that is killed (SIGKILL: no handler, no save) at random moments
// while its tasks fire, and started again each time, never sends a task's
// order twice and never loses a task: simfront's order list holds at most
// one order per task (one per step of a stepped task), and every task ends
// in exactly one store file. Every other run is killed the moment simfront
// receives an order: between the order and the save that records it, where
// only the send journal keeps the task from being sent again.
//
// The desk runs as a child process (desk_session_child) over the real
// gateway libraries against a simfront in this process, whose prices this
// test swings down and up, so that the tasks' levels are crossed one after
// another across the runs.
//
// LINGCHUAN_KILLS sets the number of kills (default 12, a few seconds);
// LINGCHUAN_KILL_SEED the seed of the kill moments. The figures go to stdout.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/tasks/strategy_kinds.h"
#include "core/tasks/trans_record.h"
#include "core/testing/session_rig.h"
#include "core/testing/test_folders.h"
#include "platform/simfront/sim_front.h"

extern char** environ;

namespace lingchuan {
namespace {

using namespace std::chrono_literals;
using simfront::SimFront;
using simfront::SimFrontOptions;

constexpr int kFixedTasks = 8;
constexpr int kSteppedTasks = 2;
constexpr int kStepLots = 4;  // one lot a step
constexpr double kStartPrice = 1000;
constexpr double kFloorPrice = 900;

std::string ContractOf(int task) { return "zz25" + std::to_string(10 + task); }
std::string IdOf(int task) { return "202612150" + std::to_string(10 + task); }

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

SimFrontOptions FrontOptions() {
    SimFrontOptions options;
    options.accounts = {{"9999", "000001", "pw-one", 100000000, {}}};
    options.tickInterval = std::chrono::hours(1);  // the test moves the market
    options.tradingDay = "20261216";
    for (int i = 0; i < kFixedTasks + kSteppedTasks; ++i) {
        simfront::Instrument instrument;
        instrument.code = ContractOf(i);
        instrument.exchange = "SHFE";
        instrument.name = "测试" + std::to_string(i);
        instrument.priceTick = 1;
        instrument.preSettlement = kStartPrice;
        instrument.limitRatio = 0.5;
        options.instruments.push_back(instrument);
    }
    return options;
}

// The tasks of the monitoring store at the first start: fixed-price buys
// whose levels the falling market reaches one after another, and stepped
// buys that order one lot at every 5 points below their start.
void StoreTasks() {
    TTransRecord monitoring(0);
    for (int i = 0; i < kFixedTasks + kSteppedTasks; ++i) {
        auto task = std::make_shared<TQelData>();
        task->id = IdOf(i);
        task->code = ContractOf(i);
        task->name = "测试" + std::to_string(i);
        if (i < kFixedTasks) {
            task->kind = kFixedPriceBuy;
            task->amount = 1;
            task->buyPrice = static_cast<float>(kStartPrice - 5 - 8 * i);
        } else {
            task->kind = kSteppedBuy;
            task->direction = "向下";
            task->buyPrice = static_cast<float>(kStartPrice - 10);
            task->intervalPrice = 5;
            task->intervalAmount = 1;
            task->amount = kStepLots;
            task->popback = 1000;  // never gives back
            task->remainPolicy = "All";
        }
        monitoring.tasks().push_back(task);
    }
    monitoring.Save();
}

// The desk's own program folder: its log is its own (this process holds
// the lock of the test's), its settings a copy of the test's.
std::filesystem::path DeskProgramDir(const testing::ScopedTestFolders& folders) {
    return folders.programDir() / "desk";
}

class ChildDesk {
public:
    explicit ChildDesk(const testing::ScopedTestFolders& folders) {
        Spawn(folders);
    }
    ~ChildDesk() { End(SIGKILL); }
    ChildDesk(const ChildDesk&) = delete;
    ChildDesk& operator=(const ChildDesk&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    // Sends the signal and waits for the child; its exit status.
    int End(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    void Spawn(const testing::ScopedTestFolders& folders) {
        const std::string program = DeskProgramDir(folders).string(), user = folders.userDir().string(),
                          runtime = folders.runtimeDir().string();
        char* argv[] = {const_cast<char*>(DESK_SESSION_CHILD_PATH), const_cast<char*>(program.c_str()),
                        const_cast<char*>(user.c_str()), const_cast<char*>(runtime.c_str()), nullptr};
        if (posix_spawn(&pid_, DESK_SESSION_CHILD_PATH, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
    }

    pid_t pid_ = -1;
};

// Kills the armed child on simfront's thread the moment an order request
// arrives: before the desk can save what the order did.
class KillAtOrder {
public:
    explicit KillAtOrder(SimFront& front) : front_(front) {
        front_.SetOrderObserver([this](const simfront::ReceivedOrder&) {
            const pid_t pid = armed_.exchange(0);
            if (pid > 0) {
                kill(pid, SIGKILL);
                ++kills_;
            }
        });
    }
    ~KillAtOrder() { front_.SetOrderObserver({}); }
    KillAtOrder(const KillAtOrder&) = delete;
    KillAtOrder& operator=(const KillAtOrder&) = delete;

    void Arm(pid_t pid) { armed_.store(pid); }
    // Disarms; true when the child was killed at an order.
    bool Disarm() { return armed_.exchange(0) == 0; }
    int kills() const { return kills_.load(); }

private:
    SimFront& front_;
    std::atomic<pid_t> armed_{0};
    std::atomic<int> kills_{0};
};

// The market swings between the start and the floor, four points every
// `msPerStep`, on every contract, and says its price again every 200 ms (a
// desk that has just subscribed gets a tick). Few ticks: the desk logs every
// one. A fixed-price buy that a desk first sees below its level waits for a
// rise (its run state starts afresh at every start), so the market comes
// back up too.
class SwingingMarket {
public:
    SwingingMarket(SimFront& front, int msPerStep)
        : front_(front), msPerStep_(msPerStep), thread_([this] { Run(); }) {}
    ~SwingingMarket() {
        stop_.store(true);
        thread_.join();
    }

private:
    void Run() {
        const auto start = std::chrono::steady_clock::now();
        const long long stepsPerSwing = static_cast<long long>((kStartPrice - kFloorPrice) / 4);
        auto lastSent = start - 1h;
        double sent = 0;
        while (!stop_.load()) {
            const auto now = std::chrono::steady_clock::now();
            const long long step =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count() / msPerStep_;
            const long long intoSwing = step % (2 * stepsPerSwing);
            const long long down = intoSwing <= stepsPerSwing ? intoSwing : 2 * stepsPerSwing - intoSwing;
            const double price = kStartPrice - 4.0 * static_cast<double>(down);
            if (price != sent || now - lastSent >= 200ms) {
                sent = price;
                lastSent = now;
                for (int i = 0; i < kFixedTasks + kSteppedTasks; ++i) front_.SetPrice({ContractOf(i), price, {}, {}});
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    SimFront& front_;
    const int msPerStep_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::map<std::string, std::pair<int, TQelDataPtr>> WhereTheTasksAre() {
    std::map<std::string, std::pair<int, TQelDataPtr>> where;
    for (const int kind : {0, 1, -1}) {
        const TTransRecord store(kind);
        for (const TQelDataPtr& task : store.tasks()) {
            const auto [it, placed] = where.emplace(task->id, std::make_pair(kind, task));
            EXPECT_TRUE(placed) << task->id << " is in store " << kind << " and in store " << it->second.first;
        }
    }
    return where;
}

TEST(KillAndRestart, ATaskKilledAtAnyMomentIsNeitherSentTwiceNorLost) {
    testing::ScopedTestFolders folders;
    SimFront front(FrontOptions());
    front.Start();
    testing::EditSysConfig([&](TSysConfig& config) {
        testing::SetLogins(config, front.mdFront(), front.tradeFront(), "9999", "000001", "pw-one");
        config.trans.optimize = "1";
    });
    std::filesystem::create_directory(DeskProgramDir(folders));
    std::filesystem::copy_file(folders.programDir() / "system.ini", DeskProgramDir(folders) / "system.ini");
    StoreTasks();

    const int kills = EnvInt("LINGCHUAN_KILLS", 12);
    const unsigned seed = static_cast<unsigned>(EnvInt("LINGCHUAN_KILL_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMs(100, 700);
    SCOPED_TRACE("seed " + std::to_string(seed));
    KillAtOrder atOrder(front);
    int killedAtAnOrder = 0;
    // When each run started and ended, on the clock of simfront's order
    // times: printed with a failure, beside the orders of the task at fault.
    const auto frontStarted = std::chrono::steady_clock::now();
    const auto sinceFront = [&frontStarted] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - frontStarted)
            .count();
    };
    std::string timeline;
    {
        // The levels are crossed while the desk is killed and started again.
        SwingingMarket market(front, std::clamp(kills * 8, 40, 100));
        for (int run = 0; run < kills; ++run) {
            const long long started = sinceFront();
            ChildDesk child(folders);
            ASSERT_TRUE(child.running());
            bool atAnOrder = false;
            if (run % 2 == 1) {
                // At the next order (or, when none comes in time, at the end of its life).
                atOrder.Arm(child.pid());
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
                while (std::chrono::steady_clock::now() < until && atOrder.kills() == killedAtAnOrder)
                    std::this_thread::sleep_for(2ms);
                if (atOrder.Disarm()) {
                    ++killedAtAnOrder;
                    atAnOrder = true;
                }
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
            }
            const int status = child.End(SIGKILL);
            timeline += "  run " + std::to_string(run) + ": " + std::to_string(started) + "-" +
                        std::to_string(sinceFront()) + " ms, killed " + (atAnOrder ? "at an order" : "after its life") +
                        "\n";
            ASSERT_TRUE(WIFSIGNALED(status)) << "the desk ended by itself in run " << run;
        }
        // A last run until every task is out of monitoring, then a normal close.
        const auto shown = folders.runtimeDir() / "desk-shown";
        std::filesystem::remove(shown);
        ChildDesk last(folders);
        ASSERT_TRUE(last.running());
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline &&
               (!std::filesystem::exists(shown) || !TTransRecord(0).tasks().empty()))
            std::this_thread::sleep_for(50ms);
        const int status = last.End(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::map<std::string, std::vector<simfront::ReceivedOrder>> ordersOf;
    const auto received = front.ReceivedOrders();
    for (const auto& order : received) ordersOf[order.contract].push_back(order);
    const auto where = WhereTheTasksAre();
    int duplicates = 0;
    int countedNotSent = 0;  // noted steps a start counted that never reached the front
    for (int i = 0; i < kFixedTasks + kSteppedTasks; ++i) {
        const auto found = where.find(IdOf(i));
        const auto& orders = ordersOf[ContractOf(i)];
        // What a failure needs to be understood: where the task ended, with
        // its counters, and the orders simfront received for it.
        std::string trace = IdOf(i);
        if (found != where.end())
            trace += " in store " + std::to_string(found->second.first) + ", lots done " +
                     std::to_string(found->second.second->doneAmount) + ", steps " +
                     std::to_string(found->second.second->stepCount);
        trace += "; orders:";
        for (const auto& order : orders)
            trace += " " + std::to_string(order.volume) + "@" + std::to_string(order.price) + " at " +
                     std::to_string(order.sinceStartMs) + " ms (" + order.outcome + ")";
        SCOPED_TRACE(trace);
        ASSERT_NE(found, where.end()) << "lost";
        const auto& [store, task] = found->second;
        EXPECT_NE(store, 0) << "still monitored after the market passed its level";
        if (i < kFixedTasks) {
            duplicates += std::max(0, static_cast<int>(orders.size()) - 1);
            EXPECT_LE(orders.size(), 1u);
            if (store == 1) {
                EXPECT_EQ(orders.size(), 1u);
            }
        } else {
            int lots = 0;
            for (const auto& order : orders) lots += order.volume;
            duplicates += std::max(0, lots - kStepLots);
            EXPECT_LE(lots, kStepLots);
            // Every step that went out is counted: monitoring the task again
            // never orders more than the trader asked.
            EXPECT_LE(lots, task->doneAmount);
            // A step is noted before its order leaves, so a start after a
            // kill in between counts a noted step that never reached the
            // front: a task cancelled at a start may count one step more
            // than went out. Otherwise the counters are what went out.
            EXPECT_GE(lots, task->doneAmount - (store == -1 ? task->intervalAmount : 0));
            if (store == -1 && lots < task->doneAmount) ++countedNotSent;
        }
    }
    if (::testing::Test::HasFailure()) std::cout << "kill-and-restart: the runs\n" << timeline;
    EXPECT_EQ(where.size(), static_cast<std::size_t>(kFixedTasks + kSteppedTasks));
    std::cout << "kill-and-restart: seed " << seed << ", runs " << kills + 1 << ", kills " << kills
              << " (at an order " << killedAtAnOrder << "), orders "
              << received.size() << ", duplicates " << duplicates << ", noted steps counted that never reached "
              << "the front " << countedNotSent << ", submitted "
              << std::count_if(where.begin(), where.end(), [](const auto& e) { return e.second.first == 1; })
              << ", cancelled at a start "
              << std::count_if(where.begin(), where.end(), [](const auto& e) { return e.second.first == -1; })
              << std::endl;
    front.Stop();
}

}  // namespace
}  // namespace lingchuan
