/*
 * Wraps one OpenSSL key pair, generated fresh in the constructor and freed in the destructor;
 * copying is deleted so the key is freed exactly once. PublicKeyPem serialises the public half
 * through a memory BIO, WritePublicKey stores that text in a file, and Sign makes a detached
 * signature with the private half.
 */
#include "updater/testing/package_signer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <stdexcept>

#include "core/files/file_io.h"

namespace lingchuan::testing {

PackageSigner::PackageSigner(Kind kind) {
    switch (kind) {
    case Kind::Ed25519: key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); break;
    case Kind::Rsa2048: key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048)); break;
    case Kind::Rsa1024: key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(1024)); break;
    }
    // Any failure to make a key throws, so the other methods may assume key_ is set.
    if (!key_) throw std::runtime_error("cannot make a test key");
}

PackageSigner::~PackageSigner() { EVP_PKEY_free(key_); }

std::string PackageSigner::PublicKeyPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || PEM_write_bio_PUBKEY(bio, key_) != 1) {
        BIO_free(bio);
        throw std::runtime_error("cannot write a test key");
    }
    char* data = nullptr;
    // data points into the BIO's own buffer and carries no terminator, so the text is copied by
    // length before BIO_free releases it.
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

void PackageSigner::WritePublicKey(const std::filesystem::path& file) const { WriteTextFile(file, PublicKeyPem()); }

std::string PackageSigner::Sign(std::string_view data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 signs the message itself and takes no separate digest, so a null digest is passed;
    // RSA keys hash with SHA-256.
    const EVP_MD* digest = EVP_PKEY_get_base_id(key_) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
    std::size_t size = 0;
    std::string signature;
    // With a null output buffer, this first EVP_DigestSign call only reports the largest possible
    // signature length in size.
    bool ok = context && EVP_DigestSignInit(context, nullptr, digest, nullptr, key_) == 1 &&
              EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size()) == 1;
    if (ok) {
        signature.resize(size);
        ok = EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
        // The second call writes the real length back into size, and the string is cut to it.
        signature.resize(size);
    }
    // context is freed on every path before any throw.
    EVP_MD_CTX_free(context);
    if (!ok) throw std::runtime_error("cannot sign in a test");
    return signature;
}

}  // namespace lingchuan::testing
