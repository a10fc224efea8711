/*
 * Holds one trader factory and one market-data factory in function-local statics, both guarded by
 * a single mutex. The getters return copies, so a caller runs a factory without holding the lock.
 * The setters swap in the new factory and return the old one, which the scoped classes keep to
 * restore.
 */
#include "platform/ctp/ctp_api_factory.h"

#include <mutex>
#include <utility>

namespace lingchuan::ctp {
namespace {

std::mutex &FactoryMutex() {
    static std::mutex mutex;
    return mutex;
}

TraderApiFactory &TraderFactorySlot() {
    static TraderApiFactory factory;
    return factory;
}

MdApiFactory &MdFactorySlot() {
    static MdApiFactory factory;
    return factory;
}

}  // namespace

TraderApiFactory SetTraderApiFactory(TraderApiFactory factory) {
    std::lock_guard lock(FactoryMutex());
    // std::exchange stores the new factory and yields the old one in the same locked step, so no
    // other setter can slip in between.
    return std::exchange(TraderFactorySlot(), std::move(factory));
}

MdApiFactory SetMdApiFactory(MdApiFactory factory) {
    std::lock_guard lock(FactoryMutex());
    return std::exchange(MdFactorySlot(), std::move(factory));
}

TraderApiFactory GetTraderApiFactory() {
    std::lock_guard lock(FactoryMutex());
    return TraderFactorySlot();
}

MdApiFactory GetMdApiFactory() {
    std::lock_guard lock(FactoryMutex());
    return MdFactorySlot();
}

// The saved factory comes from the swap itself. Nested scopes therefore unwind correctly when they
// are destroyed in reverse order of creation.
ScopedTraderApiFactory::ScopedTraderApiFactory(TraderApiFactory factory)
    : previous_(SetTraderApiFactory(std::move(factory))) {}

ScopedTraderApiFactory::~ScopedTraderApiFactory() { SetTraderApiFactory(std::move(previous_)); }

ScopedMdApiFactory::ScopedMdApiFactory(MdApiFactory factory) : previous_(SetMdApiFactory(std::move(factory))) {}

ScopedMdApiFactory::~ScopedMdApiFactory() { SetMdApiFactory(std::move(previous_)); }

}  // namespace lingchuan::ctp
