#pragma once
// A signing key made for one test: writes its public key where the updater
// looks for it and signs packages as the maker's release step would.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace lingchuan::testing {

class PackageSigner {
public:
    enum class Kind { Ed25519, Rsa2048, Rsa1024 };
    explicit PackageSigner(Kind kind = Kind::Ed25519);
    ~PackageSigner();
    PackageSigner(const PackageSigner&) = delete;
    PackageSigner& operator=(const PackageSigner&) = delete;

    // The public key as PEM text.
    std::string PublicKeyPem() const;
    void WritePublicKey(const std::filesystem::path& file) const;
    // The detached signature of `data`.
    std::string Sign(std::string_view data) const;

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace lingchuan::testing
