#pragma once
// The bodies of the wire messages: the API's own field structures wrapped in
// small envelopes, copied byte for byte (both ends run our code on one host).
// Flag bytes travel as 0 or 1 and reserved bytes as 0; Valid() checks them.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "ThostFtdcUserApiStruct.h"
#include "platform/ctp/wire_frame.h"

namespace lingchuan::ctp::wire {

// A request: the caller's request id and its field structure.
template <class Field>
struct RequestBody {
    std::int32_t requestId;
    Field field;
};

// An answer: the request id, the last-in-series flag, and the field structure
// and response info, each of which may be absent (a null pointer for the spi).
template <class Field>
struct ResponseBody {
    std::int32_t requestId;
    std::uint8_t isLast;
    std::uint8_t hasField;
    std::uint8_t hasRspInfo;
    std::uint8_t reserved;
    CThostFtdcRspInfoField rspInfo;
    Field field;
};

// An error answer (OnRspError): no field structure.
struct ErrorResponseBody {
    std::int32_t requestId;
    std::uint8_t isLast;
    std::uint8_t hasRspInfo;
    std::uint8_t reserved[2];
    CThostFtdcRspInfoField rspInfo;
};

// An error return (OnErrRtnOrderInsert, OnErrRtnOrderAction): both parts always present.
template <class Field>
struct ErrorReturnBody {
    CThostFtdcRspInfoField rspInfo;
    Field field;
};

// Sent by the client on every connect, before anything else.
struct TopicsBody {
    std::int32_t privateResume;  // THOST_TE_RESUME_TYPE
    std::int32_t publicResume;
    std::int32_t privateReceived;  // private-flow messages this API object has received so far
};

// One contract of a (un)subscription call; the last one carries isLast.
struct SubscriptionBody {
    std::uint8_t isLast;
    std::uint8_t reserved[3];
    CThostFtdcSpecificInstrumentField instrument;
};

struct UnsupportedRequestBody {
    std::int32_t requestId;
};

// A body with every byte 0, padding included, so that frames are reproducible.
template <class Body>
Body ZeroedBody() {
    static_assert(std::is_trivially_copyable_v<Body>);
    Body body;
    std::memset(static_cast<void *>(&body), 0, sizeof body);
    return body;
}

template <class Body>
std::string EncodeBody(MessageType type, const Body &body) {
    static_assert(std::is_trivially_copyable_v<Body>);
    return EncodeFrame(type, &body, sizeof body);
}

// Copies a frame's body out; false when its length does not fit.
template <class Body>
bool DecodeBody(const Frame &frame, Body &body) {
    static_assert(std::is_trivially_copyable_v<Body>);
    if (frame.body.size() != sizeof body) return false;
    std::memcpy(static_cast<void *>(&body), frame.body.data(), sizeof body);
    return true;
}

inline bool IsFlag(std::uint8_t value) { return value == 0 || value == 1; }

template <class Field>
bool Valid(const RequestBody<Field> &) {
    return true;
}

template <class Field>
bool Valid(const ResponseBody<Field> &body) {
    return IsFlag(body.isLast) && IsFlag(body.hasField) && IsFlag(body.hasRspInfo) && body.reserved == 0;
}

inline bool Valid(const ErrorResponseBody &body) {
    return IsFlag(body.isLast) && IsFlag(body.hasRspInfo) && body.reserved[0] == 0 && body.reserved[1] == 0;
}

template <class Field>
bool Valid(const ErrorReturnBody<Field> &) {
    return true;
}

inline bool Valid(const TopicsBody &body) {
    auto resume = [](std::int32_t v) { return v >= THOST_TERT_RESTART && v <= THOST_TERT_QUICK; };
    return resume(body.privateResume) && resume(body.publicResume) && body.privateReceived >= 0;
}

inline bool Valid(const SubscriptionBody &body) {
    return IsFlag(body.isLast) && body.reserved[0] == 0 && body.reserved[1] == 0 && body.reserved[2] == 0;
}

inline bool Valid(const UnsupportedRequestBody &) { return true; }

inline bool Valid(const CThostFtdcOrderField &) { return true; }
inline bool Valid(const CThostFtdcTradeField &) { return true; }
inline bool Valid(const CThostFtdcDepthMarketDataField &) { return true; }

// Decode and check in one step.
template <class Body>
bool DecodeValid(const Frame &frame, Body &body) {
    return DecodeBody(frame, body) && Valid(body);
}

}  // namespace lingchuan::ctp::wire
