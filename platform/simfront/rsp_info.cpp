#include "platform/simfront/rsp_info.h"

#include "platform/simfront/field_text.h"
#include "platform/simfront/gbk_text.h"

namespace lingchuan::simfront {

CThostFtdcRspInfoField MakeRspInfo(const ErrorCode &error) { return MakeRspInfo(error.id, error.text); }

CThostFtdcRspInfoField MakeRspInfo(int errorId, std::string_view textUtf8) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = errorId;
    // Cut on a whole character: GBK characters are one byte below 0x80, two otherwise.
    const std::string gbk = Utf8ToGbk(textUtf8);
    std::size_t length = 0;
    while (length < gbk.size()) {
        const std::size_t width = static_cast<unsigned char>(gbk[length]) < 0x80 ? 1 : 2;
        if (length + width > sizeof info.ErrorMsg - 1) break;
        length += width;
    }
    SetField(info.ErrorMsg, std::string_view(gbk).substr(0, length));
    return info;
}

}  // namespace lingchuan::simfront
