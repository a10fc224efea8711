/*
 * Opens a gateway shared library and fills its function table by looking up each export by name
 * through that library's own handle. A Library object owns the handle while binding: if dlopen or
 * any lookup throws GatewayLoadError, its destructor closes the library. Once every entry is
 * bound, Keep drops the handle so the library stays loaded. The loaders bind the listed table
 * fields one by one, and LC_BIND turns each field name into the symbol name, so every field name
 * must match its export exactly.
 */
#include "core/broker/gateway_bindings.h"

#include <dlfcn.h>

#include <string>

#include "core/files/paths.h"

namespace lingchuan {
namespace {

class Library {
public:
    // RTLD_NOW resolves the library's references at load time, so an unresolved one fails here
    // rather than at a later call. RTLD_LOCAL keeps its symbols out of the shared global
    // namespace.
    explicit Library(const std::filesystem::path& path) : path_(path) {
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* reason = ::dlerror();
            // dlerror returns null when no message is pending, hence the fallback text.
            throw GatewayLoadError("cannot load " + path.string() + ": " + (reason ? reason : "unknown error"));
        }
    }

    ~Library() {
        if (handle_ != nullptr) ::dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Keeps the library loaded for the rest of the process.
    void Keep() { handle_ = nullptr; }

    // Binds one function; the table entry's type is the export's declared type.
    template <class Function>
    void Bind(Function& entry, const char* name) {
        ::dlerror();
        // dlerror was cleared just before, so no stale message mixes with this lookup; a null
        // result counts as a missing function.
        void* symbol = ::dlsym(handle_, name);
        if (symbol == nullptr) throw GatewayLoadError(path_.string() + " has no function " + name);
        // The entry's type comes from the table field, so the cast yields exactly the pointer type
        // the callers use.
        entry = reinterpret_cast<Function>(symbol);
    }

private:
    std::filesystem::path path_;
    // Left open after a failed bind, this handle lets the destructor close the library; Keep nulls
    // it on success.
    void* handle_ = nullptr;  // closed only when binding failed
};

// Stringizes the field name, so LC_BIND(library, api, DllInit) binds api.DllInit to the export
// named "DllInit".
#define LC_BIND(library, table, name) library.Bind(table.name, #name)

}  // namespace

OrdlinkApi LoadOrdlinkApi(const std::filesystem::path& path) {
    Library library(path);
    OrdlinkApi api;
    LC_BIND(library, api, DllInit);
    LC_BIND(library, api, DllRelease);
    LC_BIND(library, api, RegisterFront);
    LC_BIND(library, api, SubscribePrivateTopic);
    LC_BIND(library, api, SubscribePublicTopic);
    LC_BIND(library, api, ReqUserLogin);
    LC_BIND(library, api, ReqOrderInsert);
    LC_BIND(library, api, ReqQryTradingAccount);
    LC_BIND(library, api, ReqQryInvestorPosition);
    LC_BIND(library, api, CallbackOnFrontConnected);
    LC_BIND(library, api, CallbackOnFrontDisconnected);
    LC_BIND(library, api, CallbackOnHeartBeatWarning);
    LC_BIND(library, api, CallbackOnRspAuthenticate);
    LC_BIND(library, api, CallbackOnRspUserLogin);
    LC_BIND(library, api, CallbackOnRspUserLogout);
    LC_BIND(library, api, CallbackOnRspError);
    LC_BIND(library, api, CallbackOnRspOrderInsert);
    LC_BIND(library, api, CallbackOnRtnOrder);
    LC_BIND(library, api, CallbackOnRtnTrade);
    LC_BIND(library, api, CallbackOnErrRtnOrderInsert);
    LC_BIND(library, api, CallbackOnErrRtnOrderAction);
    LC_BIND(library, api, CallbackOnRspQryOrder);
    LC_BIND(library, api, CallbackOnRspOrderAction);
    LC_BIND(library, api, CallbackOnRspQryInstrument);
    LC_BIND(library, api, CallbackOnRspQryTradingAccount);
    LC_BIND(library, api, CallbackOnRspQryInvestorPosition);
    LC_BIND(library, api, CallbackOnRspQrySettlementInfoConfirm);
    // Reached only when every bind has succeeded. After this the destructor no longer closes the
    // library, so the bound pointers stay valid.
    library.Keep();
    return api;
}

QuolinkApi LoadQuolinkApi(const std::filesystem::path& path) {
    Library library(path);
    QuolinkApi api;
    LC_BIND(library, api, CallbackOnFrontConnected);
    LC_BIND(library, api, CallbackOnFrontDisconnected);
    LC_BIND(library, api, CallbackOnHeartBeatWarning);
    LC_BIND(library, api, CallbackOnRspUserLogin);
    LC_BIND(library, api, CallbackOnRspUserLogout);
    LC_BIND(library, api, CallbackOnRspError);
    LC_BIND(library, api, CallbackOnRspSubMarketData);
    LC_BIND(library, api, CallbackOnRspUnSubMarketData);
    LC_BIND(library, api, CallbackOnRtnDepthMarketData);
    LC_BIND(library, api, RegisterFront);
    LC_BIND(library, api, DllInit);
    LC_BIND(library, api, DllRelease);
    LC_BIND(library, api, ReqUserLogin);
    LC_BIND(library, api, SubscribeMarketData);
    LC_BIND(library, api, UnSubscribeMarketData);
    library.Keep();
    return api;
}

#undef LC_BIND

// ProgramDir gives the program's folder, so the libraries are found beside the executable whatever
// the working directory is.
std::filesystem::path DefaultOrdlinkLibrary() { return ProgramDir() / "libordlink.so"; }
std::filesystem::path DefaultQuolinkLibrary() { return ProgramDir() / "libquolink.so"; }

}  // namespace lingchuan
