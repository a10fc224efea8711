#pragma once
// The error answers simfront gives, numbered as the CTP front numbers them.
// The texts are UTF-8 here and go out in GBK.

namespace lingchuan::simfront {

struct ErrorCode {
    int id;
    const char *text;
};

inline constexpr ErrorCode kNoError{0, "CTP:正确"};
inline constexpr ErrorCode kInvalidLogin{3, "CTP:不合法的登录"};
inline constexpr ErrorCode kDuplicateLogin{5, "CTP:重复的登录"};
inline constexpr ErrorCode kNotLoggedIn{6, "CTP:还没有登录"};
inline constexpr ErrorCode kNoPrivilege{9, "CTP:无此权限"};
inline constexpr ErrorCode kBadField{15, "CTP:报单字段有误"};
inline constexpr ErrorCode kPriceOutsideLimits{15, "CTP:报单价格超出涨跌停板"};
inline constexpr ErrorCode kInstrumentNotFound{16, "CTP:找不到合约"};
inline constexpr ErrorCode kInstrumentNotTrading{17, "CTP:合约不能交易"};
inline constexpr ErrorCode kDuplicateOrderRef{22, "CTP:不允许重复报单"};
inline constexpr ErrorCode kOrderNotFound{25, "CTP:撤单找不到相应报单"};
inline constexpr ErrorCode kUnsuitableOrderStatus{26, "CTP:报单已全成交或已撤销，不能再撤"};
inline constexpr ErrorCode kUnsupportedFunction{27, "CTP:不支持的功能"};
inline constexpr ErrorCode kOverClosePosition{30, "CTP:平仓量超过持仓量"};
inline constexpr ErrorCode kInsufficientMoney{31, "CTP:资金不足"};
// The default of the control command that refuses the next order.
inline constexpr ErrorCode kRefusedByControl{90, "CTP:模拟前置拒绝报单"};

}  // namespace lingchuan::simfront
