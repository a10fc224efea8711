/*
 * Checks an update package against a detached signature with a PEM public key.
 * VerifyDownloadedPackage reads the archive and fetches the signature from the package URL plus
 * kSignatureSuffix. It then calls VerifySignature, which accepts only Ed25519 keys, or RSA keys of
 * at least 2048 bits with SHA-256. The deleter structs let unique_ptr free each OpenSSL object on
 * every path, thrown errors included.
 */
#include "updater/package/package_signature.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "core/files/file_io.h"
#include "core/ports/http_client.h"

namespace lingchuan {
namespace {

// Far more than any signature we accept; a larger answer is no signature.
constexpr std::size_t kMaxSignatureBytes = 4096;
constexpr int kMinRsaBits = 2048;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> ReadPublicKey(const std::filesystem::path& file) {
    std::string pem;
    try {
        pem = ReadFileToString(file);
    } catch (const FileError&) {
        throw SignatureError("no update key " + file.string());
    }
    // The memory BIO reads pem in place, so pem must outlive it, as it does within this scope.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) throw SignatureError("cannot read the update key");
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key) throw SignatureError("the update key " + file.string() + " is no PEM public key");
    return key;
}

}  // namespace

void VerifySignature(std::string_view data, std::string_view signature, const std::filesystem::path& publicKeyFile) {
    const auto key = ReadPublicKey(publicKeyFile);
    // Ed25519 requires a null digest, and so does EVP_DigestVerifyInit for it.
    const EVP_MD* digest = nullptr;  // Ed25519 signs the message itself
    switch (EVP_PKEY_get_base_id(key.get())) {
    case EVP_PKEY_ED25519:
        break;
    case EVP_PKEY_RSA:
        // A 1024-bit RSA key, for example, is refused here before any check.
        if (EVP_PKEY_get_bits(key.get()) < kMinRsaBits) throw SignatureError("the RSA update key is too short");
        digest = EVP_sha256();
        break;
    default:
        throw SignatureError("the update key is neither Ed25519 nor RSA");
    }
    // Size is checked before any OpenSSL work, so an oversized download is refused cheaply.
    if (signature.empty() || signature.size() > kMaxSignatureBytes) throw SignatureError("no valid signature");
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) != 1)
        throw SignatureError("cannot start the signature check");
    // The one-shot call is needed because Ed25519 cannot verify in steps.
    const int result = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                        signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                        data.size());
    // Any result other than 1, a mismatch or an OpenSSL error alike, is refused.
    if (result != 1) throw SignatureError("the package's signature does not match");
}

void VerifyDownloadedPackage(const std::filesystem::path& archive, const std::string& packageUrl,
                             const std::filesystem::path& publicKeyFile, const HttpLimits& limits) {
    // The whole archive is held in memory, since the one-shot check needs all of it at once.
    const std::string data = ReadFileToString(archive);
    const HttpResponse signature = GetHttpClient().Get(packageUrl + kSignatureSuffix, limits);
    if (!signature.ok) throw SignatureError("cannot fetch the package's signature: " + signature.error);
    VerifySignature(data, signature.body, publicKeyFile);
}

}  // namespace lingchuan
