/*
 * Handles the OK of the my-contract entry dialog against the watch list and the main grid, and
 * reads the contract on a grid row. ConfirmMyContract checks the fields in order, refuses a
 * duplicate code, changes the list, and then writes the same code and name into the grid even when
 * the list's save threw. A save error comes back as the message of a Done outcome.
 */
#include "core/dialogs/my_contract_entry.h"

#include "core/files/logger.h"
#include "core/tasks/grid_rows.h"
#include "core/tasks/input_checks.h"
#include "core/text/errors.h"

namespace lingchuan {
namespace {

// A passing check gives no outcome; a failing one becomes a refusal naming the box to focus.
std::optional<DialogOutcome> RefusedField(const FieldCheck& check, const char* box) {
    if (check) return std::nullopt;
    return DialogOutcome::Refused(check.message, box);
}

std::optional<DialogOutcome> CheckFields(std::string_view code, std::string_view name) {
    // Stops at the first failure: a missing code, then a code the store cannot hold, then such a
    // name.
    if (auto refused = RefusedField(CheckRequired(code, true, "合约代码"), "edit_code")) return refused;
    if (auto refused = RefusedField(CheckStoreSafeText(code, "合约代码"), "edit_code")) return refused;
    return RefusedField(CheckStoreSafeText(name, "合约名称"), "edit_stname");
}

}  // namespace

std::optional<MyContract> MyContractAt(const GridModel& grid, int row) {
    // Row 0 is never a contract, and neither is a row past the grid's end or one whose first cell
    // is empty.
    if (row < 1 || row >= grid.RowCount() || grid.Cell(row, 0).empty()) return std::nullopt;
    return MyContract{grid.Cell(row, 0), grid.Cell(row, 1)};
}

DialogOutcome ConfirmMyContract(TMyWatch& list, GridModel& grid, std::string_view oldCode, std::string_view code,
                                std::string_view name) {
    if (auto refused = CheckFields(code, name)) return *refused;
    const bool adding = oldCode.empty();
    // An edit that keeps its code skips the duplicate test, because that code is its own entry.
    if ((adding || code != oldCode) && list.IndexOfCode(code) >= 0)
        return DialogOutcome::Refused(kContractExistsText, "edit_code");

    // The grid follows the list even when the file cannot be written: the
    // entry is in the list for this run either way.
    std::string failure;
    try {
        if (adding) {
            list.Add(code, name);
        } else {
            list.AddOrUpdate(code, name);
            if (code != oldCode) list.Delete(oldCode);
        }
    } catch (const Error& error) {
        failure = error.what();
        WriteLog("Exception:save my contracts " + failure);
    }
    // An edit reuses the old code's row. An add, or an old code no longer in the grid, takes the
    // first free row.
    int row = adding ? -1 : FindGridRow(grid, 0, oldCode);
    if (row < 0) row = FirstFreeGridRow(grid);
    grid.SetRow(row, {std::string(code), std::string(name)});

    DialogOutcome outcome = DialogOutcome::Done();
    if (!failure.empty()) outcome.message = "我的合约保存失败：" + failure;
    return outcome;
}

}  // namespace lingchuan
