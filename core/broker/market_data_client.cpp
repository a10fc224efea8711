/*
 * Hands out login session numbers and derives a client's session from its login state change.
 */
#include "core/broker/market_data_client.h"

#include <atomic>

namespace lingchuan {

std::uint64_t NewLoginSession() {
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the old value, so the first call yields 1 and 0 stays free.
    return last.fetch_add(1) + 1;
}

std::uint64_t SessionAfter(std::uint64_t session, int before, int after) {
    if (after != 1) return 0;
    return before == 1 ? session : NewLoginSession();
}

}  // namespace lingchuan
