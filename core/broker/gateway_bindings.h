#pragma once
// Binds the gateway tables to the gateway libraries. ordlink and quolink
// export some of the same names (DllInit, RegisterFront, ReqUserLogin and six
// handler setters), and on Linux every library linked at load time shares one
// symbol namespace, so each library is opened on its own (dlopen with
// RTLD_LOCAL) and its functions are bound through its handle, as a Windows
// host imports each DLL by name. The libraries stay loaded until exit: their
// API threads may call in until the process ends.
#include <filesystem>

#include "core/broker/ordlink_api.h"
#include "core/broker/quolink_api.h"
#include "core/text/errors.h"

namespace lingchuan {

// A gateway library that cannot be loaded, or lacks a function.
class GatewayLoadError : public Error {
public:
    using Error::Error;
};

// The table of the library at `library`; GatewayLoadError names the library
// and the reason (the loader's message, or the function it lacks).
OrdlinkApi LoadOrdlinkApi(const std::filesystem::path& library);
QuolinkApi LoadQuolinkApi(const std::filesystem::path& library);

// Where the desk finds them: beside the program ("libordlink.so",
// "libquolink.so" in the program folder).
std::filesystem::path DefaultOrdlinkLibrary();
std::filesystem::path DefaultQuolinkLibrary();

}  // namespace lingchuan
