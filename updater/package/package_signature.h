#pragma once
// The authenticity test of a downloaded update package. The maker publishes a
// detached signature of the package beside it (the package URL + ".sig") and
// the installation keeps the maker's public key in the program folder
// ("update.pub", PEM). A package is unpacked only when the signature of its
// exact bytes checks out against that key.
//
// Keys and signatures:
//   Ed25519  the raw 64-byte signature of the file's bytes
//            (openssl pkeyutl -sign -rawin -inkey update.key -in p.zip -out p.zip.sig)
//   RSA      at least 2048 bits, PKCS #1 v1.5 over SHA-256
//            (openssl dgst -sha256 -sign update.key -out p.zip.sig p.zip)
#include <filesystem>
#include <string>
#include <string_view>

#include "core/ports/http_client.h"
#include "core/text/errors.h"

namespace lingchuan {

// The package failed the test, or the test could not be made.
class SignatureError : public Error {
public:
    using Error::Error;
};

inline constexpr const char* kUpdatePublicKeyFile = "update.pub";
inline constexpr const char* kSignatureSuffix = ".sig";

// Checks `signature` over the bytes `data` with the PEM public key in
// `publicKeyFile`. Raises SignatureError when the key is missing, unreadable
// or of another kind, or when the signature does not match.
void VerifySignature(std::string_view data, std::string_view signature,
                     const std::filesystem::path& publicKeyFile);

// Fetches packageUrl + ".sig" (HttpClient port within `limits`) and checks it over the file
// `archive` with the key in `publicKeyFile`. Raises
// SignatureError when the signature cannot be fetched or does not match, and
// FileError when the archive cannot be read.
void VerifyDownloadedPackage(const std::filesystem::path& archive, const std::string& packageUrl,
                             const std::filesystem::path& publicKeyFile,
                             const HttpLimits& limits = HttpLimits{kUpdaterHttpReadTimeoutMs});

}  // namespace lingchuan
