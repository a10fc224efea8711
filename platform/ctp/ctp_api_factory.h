#pragma once
// A seam for tests: makes CThostFtdcTraderApi::CreateFtdcTraderApi and
// CThostFtdcMdApi::CreateFtdcMdApi return an object of the test's choosing
// (an in-process fake) instead of a networked API object.
#include <functional>

class CThostFtdcTraderApi;
class CThostFtdcMdApi;

namespace lingchuan::ctp {

using TraderApiFactory = std::function<CThostFtdcTraderApi *(const char *flowPath)>;
using MdApiFactory = std::function<CThostFtdcMdApi *(const char *flowPath, bool udp, bool multicast)>;

// Installs a factory; an empty one restores the networked API. Returns the
// factory that was installed before. Safe to call from any thread.
TraderApiFactory SetTraderApiFactory(TraderApiFactory factory);
MdApiFactory SetMdApiFactory(MdApiFactory factory);

// The installed factories (empty when none is installed).
TraderApiFactory GetTraderApiFactory();
MdApiFactory GetMdApiFactory();

// Installs a factory for the lifetime of the object, then puts the previous one back.
class ScopedTraderApiFactory {
public:
    explicit ScopedTraderApiFactory(TraderApiFactory factory);
    ~ScopedTraderApiFactory();
    ScopedTraderApiFactory(const ScopedTraderApiFactory &) = delete;
    ScopedTraderApiFactory &operator=(const ScopedTraderApiFactory &) = delete;

private:
    TraderApiFactory previous_;
};

class ScopedMdApiFactory {
public:
    explicit ScopedMdApiFactory(MdApiFactory factory);
    ~ScopedMdApiFactory();
    ScopedMdApiFactory(const ScopedMdApiFactory &) = delete;
    ScopedMdApiFactory &operator=(const ScopedMdApiFactory &) = delete;

private:
    MdApiFactory previous_;
};

}  // namespace lingchuan::ctp
