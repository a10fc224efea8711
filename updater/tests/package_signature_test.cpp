/*
 * Tests VerifySignature and VerifyDownloadedPackage using key pairs from PackageSigner, for both
 * Ed25519 and RSA-2048. A signature is accepted only when it comes from the key in the public key
 * file and covers the exact bytes. A damaged signature, a missing key file and a key that is
 * refused all throw SignatureError. VerifyDownloadedPackage fetches the signature from the package
 * URL with ".sig" appended, here served by LocalHttpServer.
 */
#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/testing/local_http_server.h"
#include "core/testing/temp_dir.h"
#include "updater/package/package_signature.h"
#include "updater/testing/package_signer.h"

namespace lingchuan {
namespace {

using testing::LocalHttpServer;
using testing::PackageSigner;
using testing::TempDir;

TEST(PackageSignatureTest, AcceptsOnlyTheMakersSignatureOfTheExactBytes) {
    for (const auto kind : {PackageSigner::Kind::Ed25519, PackageSigner::Kind::Rsa2048}) {
        TempDir dir;
        PackageSigner maker(kind);
        // A second signer of the same kind has its own key pair, so its well-formed signature must
        // still fail against the maker's key.
        PackageSigner stranger(kind);
        maker.WritePublicKey(dir / "update.pub");
        const std::string data = "PK package bytes";
        const std::string signature = maker.Sign(data);

        EXPECT_NO_THROW(VerifySignature(data, signature, dir / "update.pub"));
        std::string tampered = data;
        // Flipping one bit of one byte is the smallest change, and the maker's signature must no
        // longer verify.
        tampered[3] ^= 1;
        EXPECT_THROW(VerifySignature(tampered, signature, dir / "update.pub"), SignatureError);
        EXPECT_THROW(VerifySignature(data, stranger.Sign(data), dir / "update.pub"), SignatureError);
        // An empty signature and one shortened by a byte are both refused.
        EXPECT_THROW(VerifySignature(data, "", dir / "update.pub"), SignatureError);
        EXPECT_THROW(VerifySignature(data, signature.substr(1), dir / "update.pub"), SignatureError);
        // A missing key file gives SignatureError, unlike the missing package below, which gives
        // FileError.
        EXPECT_THROW(VerifySignature(data, signature, dir / "missing.pub"), SignatureError);
    }
}

TEST(PackageSignatureTest, RefusesKeysThatProveNothing) {
    TempDir dir;
    // A PEM frame around data that holds no usable key is refused.
    WriteTextFile(dir / "garbage.pub", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
    EXPECT_THROW(VerifySignature("x", "sig", dir / "garbage.pub"), SignatureError);

    PackageSigner shortKey(PackageSigner::Kind::Rsa1024);
    shortKey.WritePublicKey(dir / "short.pub");
    // The signature matches the short key, so the refusal comes from the key's size alone.
    EXPECT_THROW(VerifySignature("x", shortKey.Sign("x"), dir / "short.pub"), SignatureError);
}

TEST(PackageSignatureTest, TheSignatureIsFetchedBesideThePackage) {
    TempDir dir;
    PackageSigner maker;
    maker.WritePublicKey(dir / "update.pub");
    WriteTextFile(dir / "new.zip", "package");
    LocalHttpServer server;
    server.Answer("/pkg/new.zip.sig", 200, maker.Sign("package"));
    EXPECT_NO_THROW(VerifyDownloadedPackage(dir / "new.zip", server.Url("/pkg/new.zip"), dir / "update.pub"));
    // The last request shows the signature URL is the package URL with ".sig" appended.
    EXPECT_EQ(server.requests().back(), "/pkg/new.zip.sig");
    EXPECT_THROW(VerifyDownloadedPackage(dir / "new.zip", server.Url("/other/new.zip"), dir / "update.pub"),
                 SignatureError);  // 404 for the signature
    // A missing local package is reported as FileError.
    EXPECT_THROW(VerifyDownloadedPackage(dir / "missing.zip", server.Url("/pkg/new.zip"), dir / "update.pub"),
                 FileError);
}

}  // namespace
}  // namespace lingchuan
