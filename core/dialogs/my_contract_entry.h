#pragma once
// The my-contract entry dialog "我的合约" without its window: it adds an
// entry to the my-contract list (no old code) or changes the selected one;
// the list (mywatch.dat) and the main window's grid (column 0 code, column 1
// name) change together.
#include <optional>
#include <string>
#include <string_view>

#include "core/dialogs/dialog_outcome.h"
#include "core/tasks/grid_model.h"
#include "core/tasks/my_watch.h"

namespace lingchuan {

inline constexpr const char* kContractExistsText = "该合约已经存在！";
inline constexpr const char* kChooseContractText = "请选择一个合约！";

// A contract of the grid: code and name.
struct MyContract {
    std::string code;
    std::string name;
    bool operator==(const MyContract&) const = default;
};

// The contract on a grid row, or none when the row is no data row or holds
// no code ("修改" then shows kChooseContractText).
std::optional<MyContract> MyContractAt(const GridModel& grid, int row);

// The OK button of the entry dialog. `oldCode` empty adds: a code already
// in the list is refused with kContractExistsText; otherwise the entry goes
// to the top of the list and into the first free grid row. `oldCode` set
// changes that entry: the new code's entry is written in its place (or at
// the top when it is new) and the old code's row shows the new entry; when
// the code itself changed, the old code's entry leaves the list, and a new
// code that another entry already has is refused with kContractExistsText.
// A missing code, or a code or name that the list's file cannot hold, is
// refused with the field's message. A failed write of the file keeps the
// change for this run and reports it (the dialog closes).
DialogOutcome ConfirmMyContract(TMyWatch& list, GridModel& grid, std::string_view oldCode, std::string_view code,
                                std::string_view name);

}  // namespace lingchuan
