// The nine request exports hand their two arguments to the API object's
// request of the same name and return its result unchanged.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "gateway/ordlink.h"
#include "gateway/tests/ordlink_fixture.h"

namespace lingchuan::ordlink::testing {
namespace {

// One exported request: name is what the fake records for it, field is the address the fake must
// receive unchanged, and send calls the export with that same global field and the given id.
struct RequestCase {
    std::string name;
    const void *field;
    std::function<int(int requestId)> send;
};

// Namespace-scope fields, so the capture-less lambdas below can name them and each keeps one fixed
// address to compare against.
CThostFtdcReqUserLoginField login{};
CThostFtdcUserLogoutField logout{};
CThostFtdcReqAuthenticateField authenticate{};
CThostFtdcInputOrderField order{};
CThostFtdcInputOrderActionField action{};
CThostFtdcQryOrderField orderQuery{};
CThostFtdcQryInstrumentField instrumentQuery{};
CThostFtdcQryTradingAccountField accountQuery{};
CThostFtdcQryInvestorPositionField positionQuery{};

const RequestCase requestCases[] = {
    {"ReqUserLogin", &login, [](int id) { return ReqUserLogin(&login, id); }},
    {"ReqUserLogout", &logout, [](int id) { return ReqUserLogout(&logout, id); }},
    {"ReqAuthenticate", &authenticate, [](int id) { return ReqAuthenticate(&authenticate, id); }},
    {"ReqOrderInsert", &order, [](int id) { return ReqOrderInsert(&order, id); }},
    {"ReqOrderAction", &action, [](int id) { return ReqOrderAction(&action, id); }},
    {"ReqQryOrder", &orderQuery, [](int id) { return ReqQryOrder(&orderQuery, id); }},
    {"ReqQryInstrument", &instrumentQuery, [](int id) { return ReqQryInstrument(&instrumentQuery, id); }},
    {"ReqQryTradingAccount", &accountQuery, [](int id) { return ReqQryTradingAccount(&accountQuery, id); }},
    {"ReqQryInvestorPosition", &positionQuery, [](int id) { return ReqQryInvestorPosition(&positionQuery, id); }},
};

// Five results per request and nine requests give ids 1 to 45 with no repeat, so a LastRequest
// left over from the previous call can never match the expected one.
TEST_F(OrdlinkTest, EveryRequestPassesItsArgumentsAndResultThrough) {
    DllInit();
    int requestId = 1;
    for (const RequestCase &request : requestCases) {
        for (int result : {0, -1, -2, -3, 12}) {
            SCOPED_TRACE(request.name + " answered " + std::to_string(result));
            LatestApi().SetResult(result);
            EXPECT_EQ(request.send(requestId), result);
            EXPECT_EQ(LatestApi().LastRequest(), (SeenRequest{request.name, request.field, requestId}));
            ++requestId;
        }
    }
}

// The -1 here is the fake's chosen result, not a guard in the export: the null pointer and the
// negative id -9 both reach the API unchanged.
TEST_F(OrdlinkTest, NullRequestStructuresAreTheApisToHandle) {
    DllInit();
    LatestApi().SetResult(-1);
    EXPECT_EQ(ReqOrderInsert(nullptr, 5), -1);
    EXPECT_EQ(LatestApi().LastRequest(), (SeenRequest{"ReqOrderInsert", nullptr, 5}));
    EXPECT_EQ(ReqOrderAction(nullptr, -9), -1);
    EXPECT_EQ(LatestApi().LastRequest(), (SeenRequest{"ReqOrderAction", nullptr, -9}));
}

// There is no DllInit here, so there is no API object, and each export answers -1 itself.
TEST_F(OrdlinkTest, RequestsWithoutAnApiObjectReturnMinusOne) {
    for (const RequestCase &request : requestCases) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(request.send(1), -1);
    }
}

}  // namespace
}  // namespace lingchuan::ordlink::testing
