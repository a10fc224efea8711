/*
 * The trade gateway's handlers. Each runs its body inside RunHandler under its own name and writes
 * log lines. The login and disconnect answers also update the current client's login state and
 * then report a state code to the main window. The account and position query answers are logged
 * field by field and then passed to the main window's handlers. The handlers reach the client only
 * through TOrdlinkClient::Current(), which may be null, so every use is guarded.
 * RegisterOrdlinkHandlers, the one function outside the unnamed namespace, hands all 18 handlers
 * to the gateway.
 */
#include "core/broker/ordlink_handlers.h"

#include <cmath>
#include <string>

#include "core/broker/ctp_fields.h"
#include "core/broker/handler_guard.h"
#include "core/broker/ordlink_client.h"
#include "core/broker/session_log.h"
#include "core/files/logger.h"

namespace lingchuan {
namespace {

// Separates the fields of an order block, so each field gets its own log line.
const std::string kCrLf = "\r\n";

// The login request goes out before the connected state is reported, so the main window hears of
// the connection only after the login has been asked for. Login's result is not checked here: a
// released client returns -1 and nothing is sent.
void OnFrontConnected() {
    RunHandler("OnFrontConnected", [] {
        WriteLog("连接服务器成功！");
        if (TOrdlinkClient* client = TOrdlinkClient::Current()) client->Login();
        TOrdlinkClient::ReportState(kStateFrontConnected);
    });
}

// The gateway's reason code is logged as a plain decimal number.
void OnFrontDisconnected(int reason) {
    RunHandler("OnFrontDisconnected", [reason] {
        WriteLog("服务器连接断开！：" + std::to_string(reason));
        // Nothing may be handed to a front that is down: the next login
        // answer sets the state again.
        if (TOrdlinkClient* client = TOrdlinkClient::Current()) client->SetLoginState(kLoginNone);
        TOrdlinkClient::ReportState(kStateFrontDisconnected);
    });
}

// The gateway's time lapse is only logged; nothing else happens.
void OnHeartBeatWarning(int timeLapse) {
    RunHandler("OnHeartBeatWarning", [timeLapse] { WriteLog("心跳线警告：" + std::to_string(timeLapse)); });
}

// An error answer logs just its message. An answer without error but with a null record logs only
// the heading line.
void OnRspAuthenticate(CThostFtdcRspAuthenticateField* answer, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspAuthenticate", [&] {
        WriteLog("OnAuthenticate");
        if (IsErrorAnswer(info)) {
            WriteLog(ErrorMsgOf(info));
            return;
        }
        if (answer == nullptr) return;
        WriteLog(FieldText(answer->BrokerID));
        WriteLog(FieldText(answer->UserID));
        WriteLog(FieldText(answer->UserProductInfo));
    });
}

// An error answer sets the state to -1 and reports it. A good answer seeds the order-reference
// counter first, then sets and reports the logged-in state. SetLoginState stores 0 instead when
// the client was released.
void OnRspUserLogin(CThostFtdcRspUserLoginField* answer, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspUserLogin", [&] {
        TOrdlinkClient* client = TOrdlinkClient::Current();
        if (IsErrorAnswer(info)) {
            WriteLog("登录失败：" + ErrorMsgOf(info));
            if (client != nullptr) client->SetLoginState(kStateLoginFailed);
            TOrdlinkClient::ReportState(kStateLoginFailed);
            return;
        }
        // Seeding comes before the state turns to logged in, so an order placed in reaction to
        // that state gets a reference above the broker's maximum. For example, MaxOrderRef "5"
        // sets the counter to 5, and the next NextOrderRef writes "000000000006". A null answer
        // leaves the counter as it was.
        if (answer != nullptr) SetOrderRef(answer->MaxOrderRef);
        LogLoginSuccess(answer);
        // The state is set before it is reported, so a handler that reads it
        // back sees the new value.
        if (client != nullptr) client->SetLoginState(kStateLoggedIn);
        TOrdlinkClient::ReportState(kStateLoggedIn);
    });
}

// The logout answer is only logged, and the login state is not touched.
void OnRspUserLogout(CThostFtdcUserLogoutField* answer, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspUserLogout", [&] { LogLogoutAnswer(answer, info); });
}

// The message is logged as it is; no state changes.
void OnRspError(CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspError", [&] { WriteLog("操作失败：" + ErrorMsgOf(info)); });
}

// The first line carries the heading and the broker code, and each further field follows after a
// CRLF. Numbers go through std::to_string, prices through FormatGeneral and single flag characters
// through CharText.
std::string InputOrderLine(const CThostFtdcInputOrderField& o) {
    std::string line = "委托成功：经纪公司代码:" + FieldText(o.BrokerID);
    auto add = [&line](const char* label, const std::string& value) {
        line += kCrLf;
        line += label;
        line += value;
    };
    add("投资者代码:", FieldText(o.InvestorID));
    add("合约代码:", FieldText(o.InstrumentID));
    add("报单引用:", FieldText(o.OrderRef));
    add("用户代码:", FieldText(o.UserID));
    add("报单价格条件:", CharText(o.OrderPriceType));
    add("买卖方向:", CharText(o.Direction));
    add("组合开平标志:", FieldText(o.CombOffsetFlag));
    add("组合投机套保标志:", FieldText(o.CombHedgeFlag));
    add("价格:", FormatGeneral(o.LimitPrice));
    add("数量:", std::to_string(o.VolumeTotalOriginal));
    add("有效期类型:", CharText(o.TimeCondition));
    add("GTD日期:", FieldText(o.GTDDate));
    add("成交量类型:", CharText(o.VolumeCondition));
    add("最小成交量:", std::to_string(o.MinVolume));
    add("触发条件:", CharText(o.ContingentCondition));
    add("止损价:", FormatGeneral(o.StopPrice));
    add("强平原因:", CharText(o.ForceCloseReason));
    add("自动挂起标志:", std::to_string(o.IsAutoSuspend));
    add("业务单元:", FieldText(o.BusinessUnit));
    add("请求编号:", std::to_string(o.RequestID));
    add("用户强评标志:", std::to_string(o.UserForceClose));
    return line;
}

// A refused order logs the error message. An accepted one echoes the order as sent, with its
// reference and request id.
void OnRspOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspOrderInsert", [&] {
        if (IsErrorAnswer(info)) {
            WriteLog("委托失败：" + ErrorMsgOf(info));
            return;
        }
        if (order != nullptr) WriteLog(InputOrderLine(*order));
    });
}

// Only a heading is logged for an order return; the order's fields are written out only for the
// order-query answer.
void OnRtnOrder(CThostFtdcOrderField* order) {
    RunHandler("OnRtnOrder", [&] {
        if (order != nullptr) WriteLog("收到委托回报！");
    });
}

// Registered but empty: trade returns leave no log line.
void OnRtnTrade(CThostFtdcTradeField*) {}

// Registered but empty: order-insert error returns leave no log line.
void OnErrRtnOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*) {}

// Logs only the handler's name when an action record is present; the error info is ignored.
void OnErrRtnOrderAction(CThostFtdcOrderActionField* action, CThostFtdcRspInfoField*) {
    RunHandler("OnErrRtnOrderAction", [&] {
        if (action != nullptr) WriteLog("OnErrRtnOrderAction");
    });
}

// The stop price rounded to four decimals, then written like every number.
double RoundTo4(double value) {
    // NaN and infinities are returned unchanged.
    if (!std::isfinite(value)) return value;
    // Example: 3.14159265 becomes 31415.9265, rounds to 31416 and comes back as 3.1416.
    const double rounded = std::round(value * 10000.0) / 10000.0;
    // If the value is large enough that multiplying by 10000 overflows to infinity, the unrounded
    // value is kept.
    return std::isfinite(rounded) ? rounded : value;
}

// Unlike InputOrderLine this block has no heading. The separator is added only once the line is
// non-empty, so the block starts without a CRLF.
std::string OrderLine(const CThostFtdcOrderField& o) {
    std::string line;
    auto add = [&line](const char* label, const std::string& value) {
        if (!line.empty()) line += kCrLf;
        line += label;
        line += value;
    };
    add("经纪公司代码 :", FieldText(o.BrokerID));
    add("投资者代码 :", FieldText(o.InvestorID));
    add("合约代码：", FieldText(o.InstrumentID));
    add("报单引用：", FieldText(o.OrderRef));
    add("用户代码：", FieldText(o.UserID));
    add("报单价格条件：", CharText(o.OrderPriceType));
    add("买卖方向：", CharText(o.Direction));
    add("组合开平标志：", FieldText(o.CombOffsetFlag));
    add("组合投机套保标志：", FieldText(o.CombHedgeFlag));
    add("价格：", FormatGeneral(o.LimitPrice));
    add("数量：", std::to_string(o.VolumeTotalOriginal));
    add("有效期类型：", CharText(o.TimeCondition));
    add("GTD日期：", FieldText(o.GTDDate));
    add("成交量类型：", CharText(o.VolumeCondition));
    add("最小成交量：", std::to_string(o.MinVolume));
    add("触发条件：", CharText(o.ContingentCondition));
    // Only the stop price is rounded; the limit price above is written at full precision.
    add("止损价：", FormatGeneral(RoundTo4(o.StopPrice)));
    add("强平原因：", CharText(o.ForceCloseReason));
    add("自动挂起标志：", std::to_string(o.IsAutoSuspend));
    add("业务单元：", FieldText(o.BusinessUnit));
    add("请求编号：", std::to_string(o.RequestID));
    add("本地报单编号：", FieldText(o.OrderLocalID));
    add("交易所代码：", FieldText(o.ExchangeID));
    add("会员代码：", FieldText(o.ParticipantID));
    add("客户代码：", FieldText(o.ClientID));
    add("合约在交易所的代码：", FieldText(o.ExchangeInstID));
    add("交易所交易员代码：", FieldText(o.TraderID));
    add("安装编号：", std::to_string(o.InstallID));
    add("报单提交状态：", CharText(o.OrderSubmitStatus));
    add("报单提示序号：", std::to_string(o.NotifySequence));
    add("交易日：", FieldText(o.TradingDay));
    add("结算编号：", std::to_string(o.SettlementID));
    add("报单编号：", FieldText(o.OrderSysID));
    add("报单来源：", CharText(o.OrderSource));
    add("报单状态：", CharText(o.OrderStatus));
    add("报单类型：", CharText(o.OrderType));
    add("今成交数量：", std::to_string(o.VolumeTraded));
    add("剩余数量：", std::to_string(o.VolumeTotal));
    add("报单日期：", FieldText(o.InsertDate));
    add("委托时间：", FieldText(o.InsertTime));
    add("激活时间：", FieldText(o.ActiveTime));
    add("挂起时间：", FieldText(o.SuspendTime));
    add("最后修改时间：", FieldText(o.UpdateTime));
    add("撤销时间：", FieldText(o.CancelTime));
    add("最后修改交易所交易员代码：", FieldText(o.ActiveTraderID));
    add("结算会员编号：", FieldText(o.ClearingPartID));
    add("序号：", std::to_string(o.SequenceNo));
    add("前置编号：", std::to_string(o.FrontID));
    add("会话编号：", std::to_string(o.SessionID));
    add("用户端产品信息：", FieldText(o.UserProductInfo));
    add("状态信息：", FieldText(o.StatusMsg));
    add("用户强评标志：", std::to_string(o.UserForceClose));
    add("操作用户代码：", FieldText(o.ActiveUserID));
    add("经纪公司报单编号：", std::to_string(o.BrokerOrderSeq));
    add("相关报单：", FieldText(o.RelativeOrderSysID));
    return line;
}

// The answer's error info is ignored. Each order record from the query becomes one multi-line log
// entry.
void OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField*, int, int) {
    RunHandler("OnRspQryOrder", [&] {
        if (order != nullptr) WriteLog(OrderLine(*order));
    });
}

// The info message is logged whenever info is present, without checking whether it holds an error.
void OnRspOrderAction(CThostFtdcInputOrderActionField*, CThostFtdcRspInfoField* info, int, int) {
    RunHandler("OnRspOrderAction", [&] {
        if (info != nullptr) WriteLog(ErrorMsgOf(info));
    });
}

// The heading is logged before the null check, so an empty answer still leaves a trace in the log.
void OnRspQryInstrument(CThostFtdcInstrumentField* instrument, CThostFtdcRspInfoField*, int, int) {
    RunHandler("OnRspQryInstrument", [&] {
        WriteLog("OnRspQryInstrument");
        if (instrument == nullptr) return;
        const CThostFtdcInstrumentField& i = *instrument;
        WriteLog(FieldText(i.InstrumentID) + "," + FieldText(i.InstrumentName) + "," + CharText(i.ProductClass) + "," +
                 FieldText(i.CreateDate));
        WriteLog("市价单最大下单量:" + std::to_string(i.MaxMarketOrderVolume));
        WriteLog("市价单最小下单量:" + std::to_string(i.MinMarketOrderVolume));
        WriteLog("合约数量乘数:" + std::to_string(i.VolumeMultiple));
        WriteLog("最小变动价位:" + FormatGeneral(i.PriceTick));
    });
}

// The account is logged and then handed to the main window's account handler, which is skipped
// when none was set.
void OnRspQryTradingAccount(CThostFtdcTradingAccountField* account, CThostFtdcRspInfoField*, int, int) {
    RunHandler("OnRspQryTradingAccount", [&] {
        WriteLog("OnRspQryTradingAccount");
        if (account == nullptr) return;
        const CThostFtdcTradingAccountField& a = *account;
        WriteLog(FieldText(a.BrokerID) + "," + FieldText(a.AccountID) + "," + FieldText(a.TradingDay));
        WriteLog("冻结的保证金:" + FormatGeneral(a.FrozenMargin));
        WriteLog("冻结的资金:" + FormatGeneral(a.FrozenCash));
        WriteLog("当前保证金总额:" + FormatGeneral(a.CurrMargin));
        WriteLog("持仓盈亏:" + FormatGeneral(a.PositionProfit));
        WriteLog("期货结算准备金:" + FormatGeneral(a.Balance));
        WriteLog("可用资金:" + FormatGeneral(a.Available));
        WriteLog("可取资金:" + FormatGeneral(a.WithdrawQuota));
        WriteLog("质押金额:" + FormatGeneral(a.Mortgage));
        WriteLog("交易所保证金:" + FormatGeneral(a.ExchangeMargin));
        TOrdlinkClient::ReportAccount(account);
    });
}

// The position query covers every contract, so this handler can run once per position record. A
// null record means there are no positions and is not reported to the main window.
void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* position, CThostFtdcRspInfoField*, int, int) {
    RunHandler("OnRspQryInvestorPosition", [&] {
        WriteLog("OnRspQryInvestorPosition");
        if (position == nullptr) {
            WriteLog("没有持仓信息！");
            return;
        }
        const CThostFtdcInvestorPositionField& p = *position;
        WriteLog("合约:" + FieldText(p.InstrumentID));
        WriteLog("上日持仓:" + std::to_string(p.YdPosition));
        WriteLog("今日持仓:" + std::to_string(p.Position));
        WriteLog("多头冻结:" + std::to_string(p.LongFrozen));
        WriteLog("空头冻结:" + std::to_string(p.ShortFrozen));
        WriteLog("开仓冻结金额:" + FormatGeneral(p.LongFrozenAmount));
        WriteLog("开仓冻结金额:" + FormatGeneral(p.ShortFrozenAmount));
        WriteLog("开仓量:" + std::to_string(p.OpenVolume));
        WriteLog("平仓量:" + std::to_string(p.CloseVolume));
        WriteLog("持仓成本:" + FormatGeneral(p.PositionCost));
        WriteLog("持仓盈亏:" + FormatGeneral(p.PositionProfit));
        WriteLog("今日持仓:" + std::to_string(p.TodayPosition));
        TOrdlinkClient::ReportPosition(position);
    });
}

// Only logs; a missing confirmation record adds one more line saying so.
void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* confirm, CThostFtdcRspInfoField*, int, int) {
    RunHandler("OnRspQrySettlementInfoConfirm", [&] {
        WriteLog("OnRspQrySettlementInfoConfirm");
        if (confirm == nullptr) WriteLog("没有结算确认信息！");
    });
}

}  // namespace

// Each of the 18 handlers is given to its own setter exactly once. Running this again replaces the
// handlers with the same functions.
void RegisterOrdlinkHandlers(const OrdlinkApi& api) {
    api.CallbackOnFrontConnected(&OnFrontConnected);
    api.CallbackOnFrontDisconnected(&OnFrontDisconnected);
    api.CallbackOnHeartBeatWarning(&OnHeartBeatWarning);
    api.CallbackOnRspAuthenticate(&OnRspAuthenticate);
    api.CallbackOnRspUserLogin(&OnRspUserLogin);
    api.CallbackOnRspUserLogout(&OnRspUserLogout);
    api.CallbackOnRspError(&OnRspError);
    api.CallbackOnRspOrderInsert(&OnRspOrderInsert);
    api.CallbackOnRtnOrder(&OnRtnOrder);
    api.CallbackOnRtnTrade(&OnRtnTrade);
    api.CallbackOnErrRtnOrderInsert(&OnErrRtnOrderInsert);
    api.CallbackOnErrRtnOrderAction(&OnErrRtnOrderAction);
    api.CallbackOnRspQryOrder(&OnRspQryOrder);
    api.CallbackOnRspOrderAction(&OnRspOrderAction);
    api.CallbackOnRspQryInstrument(&OnRspQryInstrument);
    api.CallbackOnRspQryTradingAccount(&OnRspQryTradingAccount);
    api.CallbackOnRspQryInvestorPosition(&OnRspQryInvestorPosition);
    api.CallbackOnRspQrySettlementInfoConfirm(&OnRspQrySettlementInfoConfirm);
}

}  // namespace lingchuan
