#pragma once
#include <string_view>

#include "ThostFtdcUserApiStruct.h"
#include "platform/simfront/error_codes.h"

namespace lingchuan::simfront {

// A response info with the error's number and its text in GBK.
CThostFtdcRspInfoField MakeRspInfo(const ErrorCode &error);
CThostFtdcRspInfoField MakeRspInfo(int errorId, std::string_view textUtf8);

}  // namespace lingchuan::simfront
