/*
 * Implements the life-cycle and registration calls of an API interface over a FrontConnection. It
 * also serves as that connection's listener, forwarding connection events to whichever spi is
 * registered at the time. Derived classes send requests through SendRequest and, in their OnFrame,
 * decode answers with DeliverResponse, DeliverError or DeliverLogin. The trading day of the last
 * successful login is kept under a mutex for GetTradingDay.
 */
#pragma once
// What our trader and market-data API objects share: the connection to the
// front, the spi, the life cycle calls and the forwarding of connection events.
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/ctp/front_connection.h"
#include "platform/ctp/wire_bodies.h"

namespace lingchuan::ctp {

template <class ApiInterface, class Spi>
class NetApiBase : public ApiInterface, protected FrontConnection::Listener {
public:
    void Release() override {
        // On the connection's own thread the thread cannot be joined, so deletion waits until that
        // thread leaves its loop. From any other thread, the thread is stopped and joined before
        // the delete.
        if (connection_.IsOwnThread()) {
            connection_.StopFromOwnThread([this] { delete this; });
            return;
        }
        connection_.Stop();
        delete this;
    }
    // FrontConnection starts only once, so repeated Init calls do nothing.
    void Init() override { connection_.Start(); }
    int Join() override { return connection_.Join(); }
    const char *GetTradingDay() override {
        std::lock_guard lock(tradingDayMutex_);
        // Returns a copy in a buffer that only this method writes, so a login arriving later does
        // not change the returned text.
        tradingDayOut_ = tradingDay_;
        return tradingDayOut_.data();
    }
    void RegisterFront(char *pszFrontAddress) override {
        // A null address is ignored; the text is copied into the connection's list.
        if (pszFrontAddress != nullptr) connection_.AddFront(pszFrontAddress);
    }
    // Name servers hand out front addresses; there are none to ask here.
    void RegisterNameServer(char *) override {}
    void RegisterSpi(Spi *pSpi) override { spi_ = pSpi; }

protected:
    // The connection keeps a reference to this object as listener; its thread starts only on Init,
    // after construction is complete.
    explicit NetApiBase(wire::Channel channel) : connection_(*this, channel) {}
    ~NetApiBase() override = default;

    Spi *spi() const { return spi_.load(); }

    // Sends a request envelope: 0 when written, -1 without a field or a connection.
    template <class Field>
    int SendRequest(wire::MessageType type, const Field *field, int requestId) {
        // Without a field, nothing is sent and the result is -1.
        if (field == nullptr) return -1;
        auto body = wire::ZeroedBody<wire::RequestBody<Field>>();
        body.requestId = requestId;
        std::memcpy(static_cast<void *>(&body.field), field, sizeof(Field));
        return connection_.Send(type, &body, sizeof body);
    }

    // Hands an answer to the spi method; false when the frame is malformed.
    template <class Field, class Method>
    bool DeliverResponse(const wire::Frame &frame, Method method) {
        auto body = wire::ZeroedBody<wire::ResponseBody<Field>>();
        // A false result makes Serve end the connection with kReasonBadMessage.
        if (!wire::DecodeValid(frame, body)) return false;
        // With no spi registered, the answer is decoded and dropped but still counts as valid.
        if (Spi *target = spi()) {
            (target->*method)(body.hasField ? &body.field : nullptr, body.hasRspInfo ? &body.rspInfo : nullptr,
                              body.requestId, body.isLast != 0);
        }
        return true;
    }

    bool DeliverError(const wire::Frame &frame) {
        auto body = wire::ZeroedBody<wire::ErrorResponseBody>();
        if (!wire::DecodeValid(frame, body)) return false;
        if (Spi *target = spi()) {
            target->OnRspError(body.hasRspInfo ? &body.rspInfo : nullptr, body.requestId, body.isLast != 0);
        }
        return true;
    }

    // Keeps the trading day of a successful login answer.
    bool DeliverLogin(const wire::Frame &frame) {
        auto body = wire::ZeroedBody<wire::ResponseBody<CThostFtdcRspUserLoginField>>();
        if (!wire::DecodeValid(frame, body)) return false;
        // A login fails only when rspInfo is present with a nonzero ErrorID; an answer without
        // rspInfo counts as a success.
        const bool failed = body.hasRspInfo && body.rspInfo.ErrorID != 0;
        if (body.hasField && !failed) {
            std::lock_guard lock(tradingDayMutex_);
            // Cleared first, so a shorter date leaves no bytes of the previous one.
            tradingDay_.fill('\0');
            std::memcpy(tradingDay_.data(), body.field.TradingDay,
                        strnlen(body.field.TradingDay, sizeof body.field.TradingDay));
        }
        if (Spi *target = spi()) {
            target->OnRspUserLogin(body.hasField ? &body.field : nullptr, body.hasRspInfo ? &body.rspInfo : nullptr,
                                   body.requestId, body.isLast != 0);
        }
        return true;
    }

    void OnConnected() override {
        if (Spi *target = spi()) target->OnFrontConnected();
    }
    void OnDisconnected(int reason) override {
        if (Spi *target = spi()) target->OnFrontDisconnected(reason);
    }
    void OnHeartBeatWarning(int lapseSeconds) override {
        if (Spi *target = spi()) target->OnHeartBeatWarning(lapseSeconds);
    }

    FrontConnection connection_;

private:
    std::atomic<Spi *> spi_{nullptr};
    std::mutex tradingDayMutex_;
    // Guarded by tradingDayMutex_, as is tradingDayOut_.
    std::array<char, sizeof(TThostFtdcDateType)> tradingDay_{};
    std::array<char, sizeof(TThostFtdcDateType)> tradingDayOut_{};
};

}  // namespace lingchuan::ctp
