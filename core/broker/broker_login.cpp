/*
 * Holds one client's broker codes, password and front address behind a single mutex, and builds
 * the user login request from a copy. Get hands out the password for a login only, Codes copies
 * the three codes without it, and the destructor zeroes the stored password.
 */
#include "core/broker/broker_login.h"

#include <cstring>
#include <utility>

#include "core/broker/ctp_fields.h"

namespace lingchuan {

BrokerLogin::~BrokerLogin() { WipeBytes(fields_.password, sizeof fields_.password); }

void BrokerLogin::Set(std::string_view broker, std::string_view investor, std::string_view password) {
    std::lock_guard lock(mutex_);
    SetField(fields_.brokerId, broker);
    SetField(fields_.investorId, investor);
    // The investor code fills the user id as well, so requests carry the same code in both fields.
    SetField(fields_.userId, investor);
    SetField(fields_.password, password);
}

BrokerLoginFields BrokerLogin::Get() const {
    std::lock_guard lock(mutex_);
    return fields_;
}

BrokerCodes BrokerLogin::Codes() const {
    BrokerCodes codes;
    std::lock_guard lock(mutex_);
    std::memcpy(codes.brokerId, fields_.brokerId, sizeof codes.brokerId);
    std::memcpy(codes.userId, fields_.userId, sizeof codes.userId);
    std::memcpy(codes.investorId, fields_.investorId, sizeof codes.investorId);
    return codes;
}

void BrokerLogin::SetFrontAddress(std::string address) {
    std::lock_guard lock(mutex_);
    frontAddress_ = std::move(address);
}

std::string BrokerLogin::FrontAddress() const {
    std::lock_guard lock(mutex_);
    return frontAddress_;
}

CThostFtdcReqUserLoginField MakeLoginRequest(const BrokerLoginFields& login) {
    CThostFtdcReqUserLoginField request;
    // Zeroing the whole struct first leaves every field not set below empty and NUL-terminated.
    std::memset(&request, 0, sizeof request);
    // Byte-for-byte copies work because BrokerLoginFields uses the same CTP field types, so the
    // widths match exactly.
    std::memcpy(request.BrokerID, login.brokerId, sizeof request.BrokerID);
    std::memcpy(request.UserID, login.userId, sizeof request.UserID);
    std::memcpy(request.Password, login.password, sizeof request.Password);
    SetField(request.UserProductInfo, "SFITTrader");
    SetField(request.MacAddress, "00-50-56-C0-00-01");
    SetField(request.ClientIPAddress, "127.0.0.1");
    return request;
}

void WipeBytes(void* data, std::size_t size) {
    // Writing through a volatile pointer keeps every store, so the zeros are not removed as dead
    // writes.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

}  // namespace lingchuan
