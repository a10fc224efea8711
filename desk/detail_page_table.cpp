/*
 * Lays out the desk's detail pages. Each page has a caption, an ordered list of label names with
 * their Chinese texts, and an optional fixed condition text. Every page begins with the three
 * common fields (task number, contract code, contract name), whose label names carry the page's
 * number suffix, followed by the page's own fields. The table is built once and shared, and
 * DetailPageCaptions lists its captions in the same order.
 */
#include "desk/detail_page_table.h"

namespace lingchuan {
namespace {

// The id, code and name every page begins with, numbered as the page's labels are.
std::vector<DetailField> Common(const char* transNo, const char* code, const char* stname) {
    // The suffix tracks the page's labels, not its index. The first page has no suffix and the
    // next pages use 1 to 9. After that the suffixes skip 10, so the page at index 10 ("定时买入")
    // uses suffix 11.
    return {{transNo, "任务编号："}, {code, "合约代码："}, {stname, "合约名称："}};
}

DetailPageLayout Page(const char* caption, std::vector<DetailField> head, std::vector<DetailField> rest,
                    const char* fixedCondition = nullptr) {
    // The page's own fields are appended after the common ones, so the three common fields always
    // come first.
    head.insert(head.end(), rest.begin(), rest.end());
    // fixedCondition stays null for every page except the two alert pages, which pass a fixed
    // condition text.
    return {caption, std::move(head), fixedCondition};
}

}  // namespace

const std::vector<DetailPageLayout>& DetailPageTable() {
    // A function-local static is built once, on the first call, and lives for the whole program.
    // Its order sets both the caption list and the page order, and it has 21 pages.
    static const std::vector<DetailPageLayout> table = {
        Page("跟踪卖出", Common("lbl_transNo", "lbl_code", "lbl_stname"),
             {{"lbl_salePolicy", "卖出策略："}, {"lbl_zsPolicy", "止损策略："}, {"lbl_trackPrice", "跟踪价格："},
              {"lbl_zyPrice", "止盈价格："}, {"lbl_zsPrice", "止损价格："}, {"lbl_latestZyPrice", "最新止盈价："},
              {"lbl_latestZsPrice", "最新止损价："}, {"lbl_amount", "交易数量："}, {"lbl_fallback", "回落价差："}}),
        Page("跟踪买入", Common("lbl_transNo1", "lbl_code1", "lbl_stname1"),
             {{"lbl_buyPrice", "买入价格："}, {"lbl_latestBuyPrice", "最新买入价："}, {"lbl_amount1", "交易数量："},
              {"lbl_trackPrice0", "跟踪价格："}, {"lbl_popback", "反弹价差："}, {"lbl_floatPrice1", "浮动价差："}}),
        Page("定价卖出", Common("lbl_transNo2", "lbl_code2", "lbl_stname2"),
             {{"lbl_price2", "卖出价格："}, {"lbl_amount2", "交易数量："}, {"lbl_floatPrice2", "浮动价差："}}),
        Page("定价买入", Common("lbl_transNo3", "lbl_code3", "lbl_stname3"),
             {{"lbl_price3", "买入价格："}, {"lbl_amount3", "交易数量："}, {"lbl_floatPrice3", "浮动价差："}}),
        Page("穿越卖出", Common("lbl_transNo4", "lbl_code4", "lbl_stname4"),
             {{"lbl_amount4", "交易数量："}, {"lbl_startTime4", "开始时间："}, {"lbl_endTime4", "结束时间："},
              {"lbl_saleCondition4", "卖出条件：", true}, {"lbl_crossTime4", "穿越时间："}, {"lbl_floatPrice4", "浮动价差："}}),
        Page("穿越买入", Common("lbl_transNo5", "lbl_code5", "lbl_stname5"),
             {{"lbl_amount5", "交易数量："}, {"lbl_startTime5", "开始时间："}, {"lbl_endTime5", "结束时间："},
              {"lbl_buyCondition5", "买入条件：", true}, {"lbl_crossTime5", "穿越时间："}, {"lbl_floatPrice5", "浮动价差："}}),
        Page("快速卖出", Common("lbl_transNo6", "lbl_code6", "lbl_stname6"),
             {{"lbl_floatPrice6", "浮动价差："}, {"lbl_amount6", "交易数量："}}),
        Page("快速买入", Common("lbl_transNo7", "lbl_code7", "lbl_stname7"),
             {{"lbl_floatPrice7", "浮动价差："}, {"lbl_amount7", "交易数量："}}),
        Page("条件卖出", Common("lbl_transNo8", "lbl_code8", "lbl_stname8"),
             {{"lbl_amount8", "交易数量："}, {"lbl_saleCondition8", "卖出条件：", true}, {"lbl_floatPrice8", "浮动价差："}}),
        Page("条件买入", Common("lbl_transNo9", "lbl_code9", "lbl_stname9"),
             {{"lbl_amount9", "交易数量："}, {"lbl_buyCondition9", "买入条件：", true}, {"lbl_floatPrice9", "浮动价差："}}),
        Page("定时买入", Common("lbl_transNo11", "lbl_code11", "lbl_stname11"),
             {{"lbl_price11", "定时条件：", true}, {"lbl_amount11", "交易数量："}, {"lbl_floatPrice11", "浮动价差："}}),
        Page("定时卖出", Common("lbl_transNo12", "lbl_code12", "lbl_stname12"),
             {{"lbl_price12", "定时条件：", true}, {"lbl_amount12", "交易数量："}, {"lbl_floatPrice12", "浮动价差："}}),
        Page("低位买入", Common("lbl_transNo13", "lbl_code13", "lbl_stname13"),
             {{"lbl_price13", "买入条件：", true}, {"lbl_amount13", "交易数量："}, {"lbl_floatPrice13", "浮动价差："}}),
        Page("冲高卖出", Common("lbl_transNo14", "lbl_code14", "lbl_stname14"),
             {{"lbl_price14", "卖出条件：", true}, {"lbl_amount14", "交易数量："}, {"lbl_floatPrice14", "浮动价差："}}),
        Page("预警买入", Common("lbl_transNo15", "lbl_code15", "lbl_stname15"),
             {{"lbl_amount15", "交易数量："}, {"lbl_floatPrice15", "浮动价差："}}, "通达信条件预警触发"),
        Page("预警卖出", Common("lbl_transNo16", "lbl_code16", "lbl_stname16"),
             {{"lbl_amount16", "交易数量："}, {"lbl_floatPrice16", "浮动价差："}}, "通达信条件预警触发"),
        Page("分步买入", Common("lbl_transNo17", "lbl_code17", "lbl_stname17"),
             {{"lbl_amount17", "交易数量："}, {"lbl_floatPrice17", "浮动价差："}, {"lbl_condition17", "买入条件：", true},
              {"lbl_policy17", "回落策略：", true}, {"lbl_transAmount17", "已成交数量："}}),
        Page("分步卖出", Common("lbl_transNo18", "lbl_code18", "lbl_stname18"),
             {{"lbl_amount18", "交易数量："}, {"lbl_floatPrice18", "浮动价差："}, {"lbl_condition18", "卖出条件：", true},
              {"lbl_policy18", "反弹策略：", true}, {"lbl_transAmount18", "已成交数量："}}),
        Page("止盈止损", Common("lbl_transNo19", "lbl_code19", "lbl_stname19"),
             {{"lbl_amount19", "交易数量："}, {"lbl_floatPrice19", "浮动价差："}, {"lbl_condition19", "止盈止损：", true}}),
        Page("紧盯买入", Common("lbl_transNo20", "lbl_code20", "lbl_stname20"),
             {{"lbl_amount20", "交易数量："}, {"lbl_floatPrice20", "浮动价差："}, {"lbl_condition20", "交易策略：", true}}),
        Page("紧盯卖出", Common("lbl_transNo21", "lbl_code21", "lbl_stname21"),
             {{"lbl_amount21", "交易数量："}, {"lbl_floatPrice21", "浮动价差："}, {"lbl_condition21", "交易策略：", true}}),
    };
    return table;
}

std::vector<std::string> DetailPageCaptions() {
    std::vector<std::string> captions;
    // Each caption is copied into a std::string in table order, so index i of the result matches
    // page i of DetailPageTable.
    for (const auto& page : DetailPageTable()) captions.emplace_back(page.caption);
    return captions;
}

}  // namespace lingchuan
