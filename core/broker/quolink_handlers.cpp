/*
 * Handles the market-data gateway's callbacks: each handler runs its body through RunHandler under
 * its own name, writes log lines and reports a state code through TQuolinkClient::ReportState. The
 * connect, disconnect and login handlers also drive whatever client TQuolinkClient::Current()
 * returns at that moment: login on connect, FrontDisconnected on loss, and CompleteLogin or
 * SetLoginState on the login answer. The depth handler logs every field of a record, converts it
 * with MakeQuoteRecord into a shared read-only snapshot and puts it into a quote cache. It uses
 * the current client's cache, or the process-wide one when there is no client.
 * RegisterQuolinkHandlers hands all nine handlers to the API.
 */
#include "core/broker/quolink_handlers.h"

#include <memory>
#include <string>

#include "core/broker/ctp_fields.h"
#include "core/broker/handler_guard.h"
#include "core/broker/quolink_client.h"
#include "core/broker/quote_from_depth.h"
#include "core/broker/session_log.h"
#include "core/files/logger.h"

namespace lingchuan {
namespace {

// The login request goes out before the state is reported, so the report never runs ahead of the
// request. With no current client, only the log line and the state report happen.
void OnFrontConnected() {
    RunHandler("OnFrontConnected", [] {
        WriteLog("连接行情服务器成功！");
        if (TQuolinkClient* client = TQuolinkClient::Current()) client->Login();
        TQuolinkClient::ReportState(kStateFrontConnected);
    });
}

// The gateway's reason code is appended to the log line as a decimal number, and the lambda
// captures it by value.
void OnFrontDisconnected(int reason) {
    RunHandler("OnFrontDisconnected", [reason] {
        WriteLog("行情服务器断开！" + std::to_string(reason));
        // While the front is down the quote proxy answers "none", and what
        // the cache held is stale; the next login answer sets the state again.
        if (TQuolinkClient* client = TQuolinkClient::Current()) client->FrontDisconnected();
        TQuolinkClient::ReportState(kStateFrontDisconnected);
    });
}

// Logs only: a heartbeat warning changes neither the client's login state nor the reported state.
void OnHeartBeatWarning(int timeLapse) {
    RunHandler("OnHeartBeatWarning", [timeLapse] { WriteLog("跳超时警告：" + std::to_string(timeLapse)); });
}

// The two trailing ints of the callback are ignored. The lambda captures by reference, so it reads
// the answer and info pointers directly and copies nothing.
void OnRspUserLogin(CThostFtdcRspUserLoginField* answer, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspUserLogin", [&] {
        TQuolinkClient* client = TQuolinkClient::Current();
        // On an error answer, the failure state is stored on the client, if there is one, and
        // reported. The return skips the success log lines and CompleteLogin.
        if (IsErrorAnswer(info)) {
            WriteLog("登录失败：" + ErrorMsgOf(info));
            if (client != nullptr) client->SetLoginState(kStateLoginFailed);
            TQuolinkClient::ReportState(kStateLoginFailed);
            return;
        }
        // The success lines come from LogLoginSuccess, which the trade client's login handler also
        // uses. CompleteLogin runs before kStateLoggedIn is reported.
        LogLoginSuccess(answer);
        if (client != nullptr) client->CompleteLogin();
        TQuolinkClient::ReportState(kStateLoggedIn);
    });
}

void OnRspUserLogout(CThostFtdcUserLogoutField* answer, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspUserLogout", [&] { LogLogoutAnswer(answer, info); });
}

// The same message is written twice, once under each prefix. The request id and the last flag are
// ignored.
void OnRspError(CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspError", [&] {
        const std::string message = ErrorMsgOf(info);
        WriteLog("OnRspError_MD:" + message);
        WriteLog("操作失败：" + message);
    });
}

// The message of the info is always logged first, success or not. After it comes either the
// failure line or the success line with the contract code. A success answer without an instrument
// writes only the first line.
void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* instrument, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspSubMarketData", [&] {
        WriteLog("OnRspSubMarketData:" + ErrorMsgOf(info));
        if (IsErrorAnswer(info)) {
            WriteLog("订阅行情失败：" + ErrorMsgOf(info));
        } else if (instrument != nullptr) {
            WriteLog("订阅行情成功:" + FieldText(instrument->InstrumentID));
        }
    });
}

// Writes a line only for a success answer that carries an instrument. Error answers are silent
// here.
void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* instrument, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspUnSubMarketData", [&] {
        if (!IsErrorAnswer(info) && instrument != nullptr) {
            WriteLog("取消订阅成功:" + FieldText(instrument->InstrumentID));
        }
    });
}

// A null record is dropped before anything is logged. Otherwise the log lines come first, then the
// cache is updated.
void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* depth) {
    RunHandler("OnRtnDepthMarketData", [&] {
        if (depth == nullptr) return;
        LogDepthRecord(*depth);
        // The snapshot is created once as a shared const object. Every reader of the cache then
        // holds this same object, and it stays valid for them after a later tick replaces it.
        auto quote = std::make_shared<const TQelKLData>(MakeQuoteRecord(*depth));
        TQuolinkClient* client = TQuolinkClient::Current();
        // Chosen per tick: without a current client the tick still lands in the process-wide
        // cache, so it is not lost between clients.
        QuoteCache& cache = client != nullptr ? client->cache() : GetQuoteCache();
        cache.Put(std::move(quote));
    });
}

}  // namespace

// Three local lambdas build each line as label + value: strings as they are, doubles through
// FormatGeneral and ints through std::to_string. The contract code appears twice: in the header
// line and again as the first labelled field after the trading day.
void LogDepthRecord(const CThostFtdcDepthMarketDataField& d) {
    auto text = [](const char* label, const std::string& value) { WriteLog(label + value); };
    auto number = [](const char* label, double value) { WriteLog(label + FormatGeneral(value)); };
    auto integer = [](const char* label, int value) { WriteLog(label + std::to_string(value)); };
    WriteLog("OnRtnDepthMarketData:" + FieldText(d.InstrumentID));
    text("交易日:", FieldText(d.TradingDay));
    text("合约代码:", FieldText(d.InstrumentID));
    text("交易所代码:", FieldText(d.ExchangeID));
    text("合约在交易所的代码:", FieldText(d.ExchangeInstID));
    number("最新价:", d.LastPrice);
    number("上次结算价:", d.PreSettlementPrice);
    number("昨收盘:", d.PreClosePrice);
    number("昨持仓量:", d.PreOpenInterest);
    number("今开盘:", d.OpenPrice);
    number("最高价:", d.HighestPrice);
    number("最低价:", d.LowestPrice);
    integer("数量:", d.Volume);
    number("成交金额:", d.Turnover);
    number("持仓量:", d.OpenInterest);
    number("今收盘:", d.ClosePrice);
    number("本次结算价:", d.SettlementPrice);
    number("涨停板价:", d.UpperLimitPrice);
    number("跌停板价:", d.LowerLimitPrice);
    number("昨虚实度:", d.PreDelta);
    number("今虚实度:", d.CurrDelta);
    text("最后修改时间:", FieldText(d.UpdateTime));
    integer("最后修改毫秒:", d.UpdateMillisec);
    // Level one has no line for its ask price.
    number("申买价一:", d.BidPrice1);
    integer("申买量一:", d.BidVolume1);
    integer("申卖量一:", d.AskVolume1);
    number("申买价二:", d.BidPrice2);
    integer("申买量二:", d.BidVolume2);
    number("申卖价二:", d.AskPrice2);
    integer("申卖量二:", d.AskVolume2);
    number("申买价三:", d.BidPrice3);
    integer("申买量三:", d.BidVolume3);
    number("申卖价三:", d.AskPrice3);
    integer("申卖量三:", d.AskVolume3);
    number("申买价四:", d.BidPrice4);
    integer("申买量四:", d.BidVolume4);
    number("申卖价四:", d.AskPrice4);
    integer("申卖量四:", d.AskVolume4);
    number("申买价五:", d.BidPrice5);
    integer("申买量五:", d.BidVolume5);
    number("申卖价五:", d.AskPrice5);
    integer("申卖量五:", d.AskVolume5);
    number("当日均价:", d.AveragePrice);
    text("业务日期:", FieldText(d.ActionDay));
}

// Each handler is passed as a plain function pointer, in the order listed. Because the handlers
// live in an unnamed namespace, this is their only way out of the file.
void RegisterQuolinkHandlers(const QuolinkApi& api) {
    api.CallbackOnFrontConnected(&OnFrontConnected);
    api.CallbackOnFrontDisconnected(&OnFrontDisconnected);
    api.CallbackOnHeartBeatWarning(&OnHeartBeatWarning);
    api.CallbackOnRspUserLogin(&OnRspUserLogin);
    api.CallbackOnRspUserLogout(&OnRspUserLogout);
    api.CallbackOnRspError(&OnRspError);
    api.CallbackOnRspSubMarketData(&OnRspSubMarketData);
    api.CallbackOnRspUnSubMarketData(&OnRspUnSubMarketData);
    api.CallbackOnRtnDepthMarketData(&OnRtnDepthMarketData);
}

}  // namespace lingchuan
