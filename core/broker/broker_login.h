#pragma once
// The broker login data of a gateway client (with the address of its front)
// and the user login request made from it. The fields have the widths of the matching CTP fields, so they go
// into a request byte for byte. SetLogin runs on the main thread while the
// API thread may be logging in, so the data sits behind a lock.
#include <mutex>
#include <string>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"

namespace lingchuan {

struct BrokerLoginFields {
    TThostFtdcBrokerIDType brokerId{};
    TThostFtdcUserIDType userId{};      // the investor code
    TThostFtdcPasswordType password{};
    TThostFtdcInvestorIDType investorId{};
};

// What orders and queries carry: the codes without the password.
struct BrokerCodes {
    TThostFtdcBrokerIDType brokerId{};
    TThostFtdcUserIDType userId{};
    TThostFtdcInvestorIDType investorId{};
};

class BrokerLogin {
public:
    ~BrokerLogin();
    // Broker into brokerId, investor into investorId and userId, password
    // into password; each cut to its field's width less one byte.
    void Set(std::string_view broker, std::string_view investor, std::string_view password);
    // A copy with the password, for the login request only: the caller wipes
    // its password (WipeBytes) when done.
    BrokerLoginFields Get() const;
    // The codes alone: orders and queries never copy the password.
    BrokerCodes Codes() const;

    // "tcp://host:port" of the front the client connects to.
    void SetFrontAddress(std::string address);
    std::string FrontAddress() const;

private:
    mutable std::mutex mutex_;
    BrokerLoginFields fields_;
    std::string frontAddress_;
};

// The user login request (every byte 0 first): broker, user and password from
// the fields, user product info "SFITTrader", MAC address
// "00-50-56-C0-00-01", client IP address "127.0.0.1", the rest empty.
CThostFtdcReqUserLoginField MakeLoginRequest(const BrokerLoginFields& login);

// Request ids of the clients' requests.
inline constexpr int kLoginRequestId = 1;
inline constexpr int kOrderRequestId = 5;
inline constexpr int kAccountQueryRequestId = 7;
inline constexpr int kPositionQueryRequestId = 8;

// Overwrites a password in memory with zeros (the compiler may not drop it).
void WipeBytes(void* data, std::size_t size);

}  // namespace lingchuan
