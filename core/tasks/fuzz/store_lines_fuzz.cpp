// Fuzzes the reader of the task store files: any bytes as a whole file. Every
// task read must write a line that reads back to a task writing the very same
// line, so a load and a save never drift apart.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tasks/store_line_codec.h"
#include "core/tasks/trans_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lingchuan;
    const StoreText text = ReadStoreText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TQelDataPtr& task : text.tasks) {
        if (task->id.empty()) continue;  // a save leaves it out; the load noted that
        const std::string line = FormatStoreLine(*task);
        const ParsedStoreLine again = ParseStoreLine(line);
        if (!again.task || again.dropsData || FormatStoreLine(*again.task) != line) std::abort();
    }
    return 0;
}
