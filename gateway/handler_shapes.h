#pragma once
// The parameter lists of the host handlers, one per shape of CTP callback.
// A handler receives the callback's own arguments in their order, except that
// the API's one-byte last-in-series flag arrives as an int holding 0 or 1.
// Pointers to CTP structures are the API's, valid only during the call, and
// may be null.
//
// Used by the callback lists of the gateway libraries: an entry names its
// shape (NONE, INT, RSP, RSP_INFO, RTN, ERR_RTN) and, where the shape has one,
// the CTP structure of its first argument (else void).
#include "ThostFtdcUserApiStruct.h"

// OnFrontConnected()
#define LC_HANDLER_PARAMS_NONE(Field) (void)
// OnFrontDisconnected(int nReason), OnHeartBeatWarning(int nTimeLapse)
#define LC_HANDLER_PARAMS_INT(Field) (int)
// OnRspXxx(Field *, CThostFtdcRspInfoField *, int nRequestID, bool bIsLast)
#define LC_HANDLER_PARAMS_RSP(Field) (Field *, CThostFtdcRspInfoField *, int, int)
// OnRspError(CThostFtdcRspInfoField *, int nRequestID, bool bIsLast)
#define LC_HANDLER_PARAMS_RSP_INFO(Field) (CThostFtdcRspInfoField *, int, int)
// OnRtnXxx(Field *)
#define LC_HANDLER_PARAMS_RTN(Field) (Field *)
// OnErrRtnXxx(Field *, CThostFtdcRspInfoField *)
#define LC_HANDLER_PARAMS_ERR_RTN(Field) (Field *, CThostFtdcRspInfoField *)

// The handler pointer type of one list entry: void (*)(parameters of its shape).
#define LC_HANDLER_TYPE(Shape, Field) void(*) LC_HANDLER_PARAMS_##Shape(Field)
