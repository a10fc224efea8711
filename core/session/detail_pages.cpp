/*
 * Builds the label texts for the detail page of a clicked monitoring-grid row and shows that page
 * alone. A kind name's page is its index in DetailPageNames, and ComposeDetailPage pairs that
 * index with ValuesOf, which starts every page with Head and then adds that kind's own values.
 * Every price goes through P. ShowDetail reads the kind from column 1 and the task id from column
 * 0, looks the task up, and passes each pair to the caller's writer before showing the page. If
 * the kind has no page or the task is missing, it hides every page.
 */
#include "core/session/detail_pages.h"

#include <algorithm>

#include "core/tasks/grid_model.h"
#include "core/tasks/page_model.h"
#include "core/tasks/task_description.h"
#include "core/text/price_text.h"

namespace lingchuan {
namespace {

using Values = std::vector<DetailValue>;

// Every price on every page goes through here, so the task's own code picks how the price is
// formatted.
std::string P(const TQelData& t, float price) { return FormatPrice(t.code, price); }

// The id, code and name every page begins with; the pages number their
// labels by their own scheme ("", "1", "2", ... "9", then "11" to "21").
Values Head(const TQelData& t, const std::string& n) {
    return {{"lbl_transNo" + n, t.id}, {"lbl_code" + n, t.code}, {"lbl_stname" + n, t.name}};
}

// Head goes first, so the id, code and name labels always come before a page's own values.
Values Page(const TQelData& t, const std::string& n, Values rest) {
    Values values = Head(t, n);
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
}

// Lots writes the amount as plain integer text, while Float formats the float price like any other
// price. Both append the page's label suffix `n`.
DetailValue Lots(const TQelData& t, const std::string& n) { return {"lbl_amount" + n, std::to_string(t.amount)}; }
DetailValue Float(const TQelData& t, const std::string& n) { return {"lbl_floatPrice" + n, P(t, t.floatPrice)}; }

// Used by pages 4 and 5, with the sale or buy price as `level`. The task's direction text is put
// into the sentence exactly as stored.
std::string CrossingText(const TQelData& t, float level, const char* act) {
    return "当价格" + t.direction + "穿越" + P(t, level) + "时" + act;
}

std::string TimedText(const TQelData& t) {
    return "定时时间:" + t.startTime + ",当价格位于" + P(t, t.lowPrice) + "至" + P(t, t.topPrice) + "之间时下单";
}

// A nonzero mode gives the time-based wording with crossTime minutes (mode 1 and crossTime 3 put
// "3" before the minutes). Mode 0 gives the wording for a rebound of `popback` from the low.
std::string LowBuyText(const TQelData& t) {
    std::string text = "当价格向下越过" + P(t, t.buyPrice);
    if (t.mode != 0)
        return text + "，并反弹至设定价格" + P(t, t.buyPrice) + "以上" + std::to_string(t.crossTime) + "分钟时买入";
    return text + "，并在最低点反弹" + P(t, t.popback) + "时买入";
}

// This mirrors LowBuyText: a nonzero mode waits crossTime minutes below the sale price, and mode 0
// uses `fallback` from the high.
std::string HighSaleText(const TQelData& t) {
    std::string text = "当价格向上越过" + P(t, t.salePrice);
    if (t.mode != 0)
        return text + "，并回落至设定价格" + P(t, t.salePrice) + "以下" + std::to_string(t.crossTime) + "分钟时卖出";
    return text + "，并在最高点回跌" + P(t, t.fallback) + "时卖出";
}

// This is an exact string match, so any other direction text, including an empty one, is treated
// as downward.
bool Upward(const TQelData& t) { return t.direction == "向上"; }

// `buy` chooses between buyPrice and salePrice and between the buy and sale wording. Upward
// chooses the per-step wording. The step size comes from intervalPrice and the lots per step from
// intervalAmount.
std::string StepText(const TQelData& t, bool buy) {
    return "当价格" + t.direction + "穿越" + P(t, buy ? t.buyPrice : t.salePrice) +
           (buy ? "元时开始买入，" : "元时开始卖出，") + (Upward(t) ? "每涨" : "每跌") + P(t, t.intervalPrice) +
           (buy ? "元，买入" : "元，卖出") + std::to_string(t.intervalAmount) + "手";
}

// Only a remainPolicy of exactly "All" gives the finish-the-rest action; any other value gives the
// stop action. The pull-back sentence runs against the direction, and its threshold is popback for
// a buy and fallback for a sale.
std::string StepPolicyText(const TQelData& t, bool buy) {
    const bool all = t.remainPolicy == "All";
    const char* rest = buy ? (all ? "买入全部剩余数量" : "停止买入") : (all ? "卖出全部剩余数量" : "停止卖出");
    return std::string(Upward(t) ? "当价格向下回落超过起始价" : "当价格向上反弹超过起始价") +
           P(t, buy ? t.popback : t.fallback) + "元时," + rest;
}

// Page by page, in page order.
Values ValuesOf(int page, const TQelData& t) {
    // The case number is the index in DetailPageNames. From page 10 on, the label suffix is the
    // page plus one, so page 13 writes "lbl_price14" and no page uses the suffix "10".
    switch (page) {
        case 0:
            return Page(t, "", {{"lbl_salePolicy", t.salePolicy},
                                {"lbl_zsPolicy", t.stopLossPolicy},
                                {"lbl_trackPrice", P(t, t.trackPrice)},
                                {"lbl_zyPrice", P(t, t.zyPrice)},
                                {"lbl_zsPrice", P(t, t.zsPrice)},
                                {"lbl_latestZyPrice", P(t, NonZeroOr(t.latestZyPrice, t.zyPrice))},
                                {"lbl_latestZsPrice", P(t, NonZeroOr(t.latestZsPrice, t.zsPrice))},
                                Lots(t, ""),
                                {"lbl_fallback", P(t, t.fallback)}});
        case 1:
            return Page(t, "1", {{"lbl_buyPrice", P(t, t.buyPrice)},
                                 {"lbl_latestBuyPrice", P(t, NonZeroOr(t.latestBuyPrice, t.buyPrice))},
                                 Lots(t, "1"),
                                 {"lbl_trackPrice0", P(t, t.trackPrice)},
                                 {"lbl_popback", P(t, t.popback)},
                                 Float(t, "1")});
        case 2: return Page(t, "2", {{"lbl_price2", P(t, t.salePrice)}, Lots(t, "2"), Float(t, "2")});
        case 3: return Page(t, "3", {{"lbl_price3", P(t, t.buyPrice)}, Lots(t, "3"), Float(t, "3")});
        case 4:
        case 5: {
            // Page 4 is the sale page and uses salePrice with the sale action. Page 5 uses
            // buyPrice with the buy action.
            const bool sale = page == 4;
            const std::string n = std::to_string(page);
            return Page(t, n, {Lots(t, n),
                               {"lbl_startTime" + n, t.startTime},
                               {"lbl_endTime" + n, t.endTime},
                               {(sale ? "lbl_saleCondition" : "lbl_buyCondition") + n,
                                sale ? CrossingText(t, t.salePrice, "卖出") : CrossingText(t, t.buyPrice, "买入")},
                               {"lbl_crossTime" + n, std::to_string(t.crossTime)},
                               Float(t, n)});
        }
        case 6:
        case 7: {
            const std::string n = std::to_string(page);
            return Page(t, n, {Float(t, n), Lots(t, n)});
        }
        case 8:
        case 9: {
            const std::string n = std::to_string(page);
            // Page 8 writes the sale condition label and page 9 the buy label. Both take their
            // text from DescribeConditions over the task's condition list.
            return Page(t, n, {Lots(t, n),
                               {(page == 8 ? "lbl_saleCondition" : "lbl_buyCondition") + n,
                                DescribeConditions(t.conditions)},
                               Float(t, n)});
        }
        case 10:
        case 11:
        case 12:
        case 13: {
            const std::string n = std::to_string(page + 1);
            // Pages 10 and 11 share the timed text, page 12 uses LowBuyText and page 13
            // HighSaleText. All four put it in "lbl_price" plus the suffix, so page 12 writes
            // "lbl_price13".
            const std::string text = page <= 11 ? TimedText(t) : page == 12 ? LowBuyText(t) : HighSaleText(t);
            return Page(t, n, {{"lbl_price" + n, text}, Lots(t, n), Float(t, n)});
        }
        case 14:
        case 15: {
            // The condition is the page's fixed caption.
            const std::string n = std::to_string(page + 1);
            return Page(t, n, {Lots(t, n), Float(t, n)});
        }
        case 16:
        case 17: {
            // Page 16 is the buy side and page 17 the sale side. The filled amount goes to the
            // transAmount label.
            const bool buy = page == 16;
            const std::string n = std::to_string(page + 1);
            return Page(t, n, {Lots(t, n),
                               Float(t, n),
                               {"lbl_condition" + n, StepText(t, buy)},
                               {"lbl_policy" + n, StepPolicyText(t, buy)},
                               {"lbl_transAmount" + n, std::to_string(t.doneAmount)}});
        }
        case 18:
            return Page(t, "19", {Lots(t, "19"), Float(t, "19"), {"lbl_condition19", DescribeZyZs(t)}});
        case 19:
        case 20: {
            const std::string n = std::to_string(page + 1);
            return Page(t, n, {Lots(t, n), Float(t, n), {"lbl_condition" + n, DescribeTask(t)}});
        }
        // ComposeDetailPage passes only indices 0 to 20, the 21 entries of DetailPageNames, so
        // this empty result is never reached through it.
        default:
            return {};
    }
}

}  // namespace

const std::vector<std::string>& DetailPageNames() {
    // The function-local static is built once, on first use. The order of the names fixes every
    // page index used by ValuesOf.
    static const std::vector<std::string> names = {
        "跟踪卖出", "跟踪买入", "定价卖出", "定价买入", "穿越卖出", "穿越买入", "快速卖出",
        "快速买入", "条件卖出", "条件买入", "定时买入", "定时卖出", "低位买入", "冲高卖出",
        "预警买入", "预警卖出", "分步买入", "分步卖出", "止盈止损", "紧盯买入", "紧盯卖出",
    };
    return names;
}

int DetailPageOf(std::string_view kindName) {
    const auto& names = DetailPageNames();
    // This is a linear, exact comparison of bytes, so a name with extra spaces or a different
    // spelling gets -1.
    const auto it = std::find(names.begin(), names.end(), kindName);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::optional<DetailPageValues> ComposeDetailPage(std::string_view kindName, const TQelData& task) {
    const int page = DetailPageOf(kindName);
    if (page < 0) return std::nullopt;
    return DetailPageValues{page, ValuesOf(page, task)};
}

bool ShowDetail(const GridModel& monitorGrid, PageModel& detailPages, const TaskList& tasks, int row,
                const DetailLabelWriter& write) {
    // The values are read once per click; the page is not refreshed while
    // the engine changes the task.
    const TQelDataPtr task = DetailPageOf(monitorGrid.Cell(row, 1)) < 0
                                 ? nullptr
                                 : FindTaskInList(tasks, monitorGrid.Cell(row, 0));
    if (!task) {
        HideAllPages(detailPages);
        return false;
    }
    // This can never be nullopt, because the same cell already passed DetailPageOf above. The
    // dereferences below rely on that.
    const std::optional<DetailPageValues> page = ComposeDetailPage(monitorGrid.Cell(row, 1), *task);
    for (const DetailValue& value : page->values) write(value.label, value.text);
    // The labels are written before the page is shown, so the page never appears with the previous
    // task's texts.
    ShowOnlyPage(detailPages, page->page);
    return true;
}

}  // namespace lingchuan
