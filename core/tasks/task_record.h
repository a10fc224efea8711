#pragma once
// The task record: one monitoring task of the desk, shared by the session task
// list, the stores, the grids and the engine. A record is never copied between
// lists: every list holds the same object (TQelDataPtr).
//
// Texts are UTF-8 in memory; the store files convert them to GBK.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lingchuan {

// Task status values.
inline constexpr int kStatusActive = 0;
inline constexpr int kStatusSubmitted = 1;
inline constexpr int kStatusCancelled = -1;

// One condition of a conditional task (kinds 60 and 61). In a store line the
// three fields are joined by ":" and the conditions by ";".
class TCondition {
public:
    std::string item;  // name of the quantity compared; one holding "涨幅" is a percentage
    std::string op;    // the comparison as shown to the user
    float value = 0;
};

// The fields follow the order of the record as the store files know it. A new
// record has every text empty, every number 0, every flag false and no list
// entries. Fields marked "memory only" are not stored: a task loaded from a
// store line starts with them at zero.
class TQelData {
public:
    std::string id;           // "yyyymmdd" + sequence number; the key everywhere
    std::string productText;  // product box text of the dialog that saved it (memory only)
    std::string code;         // contract code; kinds 100/101: the watched index code
    std::string name;         // contract name; kinds 100/101: the index name
    int kind = 0;             // strategy kind (strategy_kinds.h)
    int closeType = 0;        // kind 32: 30 closes a long position (sale), else a short one (buy)
    std::string salePolicy;      // kind 11: "止损", "止赢", anything else both
    std::string stopLossPolicy;  // kind 11: "固定止损" fixed, anything else trailing
    float zyPrice = 0;        // take-profit price (11, 32)
    float zsPrice = 0;        // stop-loss price (11, 32)
    float buyPrice = 0;       // buy level / price a quick buy was sent at
    float salePrice = 0;      // sale level / price a quick sale was sent at
    float refPrice = 0;       // kind 11: previous pass price; kind 32: extreme since trigger (memory only)
    float orderPrice = 0;     // limit price of the order sent; 0 until then
    float latestZyPrice = 0;  // kind 11: trailing take-profit level
    float latestZsPrice = 0;  // kind 11: trailing stop level
    float latestBuyPrice = 0; // kind 10: trailing buy level
    int amount = 0;           // lots; total lots of 90/91
    float trackPrice = 0;     // tracking difference (10, 11)
    float fallback = 0;       // fallback (11, 71), give-back (91), fall percentage (12)
    float popback = 0;        // rebound (10, 70), give-back (90)
    int crossTime = 0;        // minutes: crossing (50, 51), hold (70, 71 mode 1), kind-11 stop hold
    std::string direction;    // "向上" or "向下" (50, 51, 90, 91, 100, 101)
    float floatPrice = 0;     // float difference: added to a buy, subtracted from a sale
    std::vector<TCondition> conditions;  // kinds 60 and 61
    std::string startTime;    // "hh:mm": order time (40, 41), window start (50, 51)
    std::string endTime;      // "hh:mm": window end (50, 51)
    std::vector<std::string> items;  // kind 12: code_name_lots; kind 22: code=lots
    bool armed = false;       // trigger reached / crossing seen / series started (memory only)
    std::string holdStart;    // "hh:mm" start of the current hold period (memory only)
    bool holding = false;     // kinds 70/71 mode 1: beyond the level since holdStart (memory only)
    bool belowStop = false;   // kind 11: at or below the stop since holdStart (memory only)
    bool zyArmed = false;     // kind 11: take-profit level reached (memory only)
    float extreme = 0;        // kinds 70/71: lowest/highest price since arming (memory only)
    float lowPrice = 0;       // kinds 40/41: low bound of the band; kind 12: mode-2 points
    float topPrice = 0;       // kinds 40/41: top bound (0 none); kind 12: mode-3 points
    bool rising = false;      // kind 11: last price not below the one before (memory only)
    std::string preTask;      // id of a prerequisite task (memory only)
    float intervalPrice = 0;  // kinds 90/91: price step between partial orders
    int intervalAmount = 0;   // kinds 90/91: lots of one partial order
    std::string remainPolicy; // kinds 90/91: "All" or "None"
    int stepCount = 0;        // kinds 90/91: steps taken since arming
    int doneAmount = 0;       // kinds 90/91: lots already ordered
    int stepTotal = 0;        // kinds 90/91: steps of the current series (memory only)
    int mode = 0;             // 30/31: side seen first (memory only); 70/71: 0 rebound, 1 hold; 12: 1..3
    float fallRate = 0;       // kind 101 policy "2": fall percentage
    float upRate = 0;         // kind 101 policy "3": rise percentage
    std::string stockCode;    // kind 100: contract to trade; kind 101: policy digit + "|" + contract
    int status = kStatusActive;  // kStatusActive, kStatusSubmitted or kStatusCancelled
    int indexFlag = 0;        // 1 for kinds 100 and 101 (memory only)
    // Counts the trader's changes of the task (a dialog's OK, a cancel): an
    // order decided before a change is not sent (memory only).
    unsigned revision = 0;
};

using TQelDataPtr = std::shared_ptr<TQelData>;

}  // namespace lingchuan
