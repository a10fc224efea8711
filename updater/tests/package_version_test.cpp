/*
 * Tests ReadPackageVersion, which reads the build and version text from a top-level package.ini
 * inside the archive, and CheckPackageBuild, which compares that build with the build the server
 * announced and the one installed. Each table case builds a zip and expects either the read values
 * or a PackageVersionError whose message starts with why. Failures of the archive itself stay
 * ZipError.
 */
#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/testing/temp_dir.h"
#include "updater/package/package_version.h"
#include "updater/package/zip_package.h"
#include "updater/testing/zip_builder.h"

namespace lingchuan {
namespace {

using testing::BuildZip;
using testing::PackageIni;
using testing::TempDir;
using testing::ZipSpec;

TEST(PackageVersionTest, TheBuildAndVersionComeFromThePackagesOwnFile) {
    TempDir dir;
    // A case reads successfully exactly when why is empty; otherwise build and version are unused.
    const struct {
        const char* name;
        std::vector<ZipSpec> entries;
        int build;            // when read
        std::string version;  // when read
        std::string why;      // when refused: the reason's start
    } cases[] = {
        {"plain", {{"lingchuan", "x", 0100755}, PackageIni(7, "2.1")}, 7, "2.1", ""},
        {"GBK version text", {{"package.ini", "[package]\nbuildVersion=8\nversion=\xb0\xe6\xb1\xbe""2\n"}}, 8, "版本2", ""},
        {"UTF-8 version text", {{"package.ini", "[package]\nbuildVersion=9\nversion=版本3\n"}}, 9, "版本3", ""},
        {"none", {{"lingchuan", "x", 0100755}}, 0, "", "the package holds no package.ini"},
        {"only in a folder", {{"doc/package.ini", "[package]\nbuildVersion=7\n"}}, 0, "",
         "the package holds no package.ini"},
        {"no build", {{"package.ini", "[package]\nversion=2.1\n"}}, 0, "", "the package's package.ini names no build"},
        {"a build that is no number", {{"package.ini", "[package]\nbuildVersion=7a\n"}}, 0, "",
         "the package's package.ini names no build"},
        {"too large", {{"package.ini", "[package]\nbuildVersion=7\n" + std::string(5000, ';')}}, 0, "",
         "the package's package.ini is too large"},
        {"a line break in the version", {{"package.ini", "[package]\nbuildVersion=7\nversion=2.1\r[x\n"}}, 0, "",
         "the package's version text holds control characters"},
    };
    // One p.zip is rewritten for each case, so every case reads only its own archive.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(dir / "p.zip", BuildZip(c.entries));
        try {
            const PackageVersion version = ReadPackageVersion(dir / "p.zip");
            // Reaching this line means the read succeeded, which only cases with an empty why
            // allow.
            EXPECT_EQ(c.why, "");
            EXPECT_EQ(version.build, c.build);
            EXPECT_EQ(version.versionText, c.version);
        } catch (const PackageVersionError& error) {
            // Prints the actual reason when a case that should have been read is refused.
            EXPECT_NE(c.why, "") << error.what();
            EXPECT_EQ(std::string(error.what()).substr(0, c.why.size()), c.why);
        }
    }
    // A missing archive fails in the archive layer, not as a PackageVersionError.
    EXPECT_THROW(ReadPackageVersion(dir / "missing.zip"), ZipError);
}

TEST(PackageVersionTest, OnlyTheAnnouncedBuildAboveTheInstalledOneIsAccepted) {
    // Accepted: the package build equals the announced build and is above the installed one.
    EXPECT_NO_THROW(CheckPackageBuild({7, "2.1"}, 7, 6));
    // The announcement is checked first. For {5, 8, 6}, both rules fail, yet the message is about
    // the announced build 8. Builds equal to the installed one are refused, so the package build
    // must be strictly above it.
    const struct {
        int packageBuild, announced, installed;
        std::string why;
    } refused[] = {
        {7, 2147483647, 6, "the package is build 7, not build 2147483647 as the server announced"},
        {5, 8, 6, "the package is build 5, not build 8 as the server announced"},
        {6, 6, 6, "the package's build 6 is not above the installed build 6"},
        {5, 5, 6, "the package's build 5 is not above the installed build 6"},
    };
    for (const auto& r : refused) {
        try {
            CheckPackageBuild({r.packageBuild, "x"}, r.announced, r.installed);
            ADD_FAILURE() << r.why;
        } catch (const PackageVersionError& error) {
            // The whole message is compared, so the announced 2147483647 must be printed in full.
            EXPECT_EQ(std::string(error.what()), r.why);
        }
    }
}

}  // namespace
}  // namespace lingchuan
