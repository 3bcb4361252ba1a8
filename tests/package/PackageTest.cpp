// The Debian package made from this build tree (cpack, as tools/package.sh makes it): its control
// fields, its file list, nothing of the build tree inside, files the desktop's own checkers accept,
// and programs that run from where the package puts them. The package is made once for the suite.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

// The program's path on PATH, empty when it is not installed.
std::string Installed(const std::string& program) {
    // The null check comes first because a string cannot be made from a null pointer; an unset
    // PATH becomes an empty list, and the loop then finds nothing.
    std::istringstream folders(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path path = fs::path(folder) / program;
        // An empty entry, as in "/bin::/usr/bin", is passed over; joined with the program it would
        // give a bare relative name looked up in the current directory.
        if (!folder.empty() && access(path.c_str(), X_OK) == 0) {
            return path.string();
        }
    }
    return {};
}

// The static members are filled once before the first test and only read by the tests afterwards.
// A failure while making the package is not reported there but in SetUp, so each test shows it and
// none runs on a half-made package.
class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
            // Leaving early keeps the folder pointer null and both paths empty. That is harmless
            // only because SetUp skips on the filled message before anything reads them.
            if (Installed(tool).empty()) {
                s_strSkipped = std::string(tool) + " is not installed: no package is made here "
                                                   "(tools/install-deps.sh installs dpkg-dev)";
                return;
            }
        }
        s_pFolder = std::make_unique<CTestFolder>();
        // The -B option sends cpack's output to the test folder, so the package looked for below
        // can only come from this run.
        const CommandResult cpack =
            RunCommand(KURVEX_CPACK, {"--config", KURVEX_BINARY_DIR "/CPackConfig.cmake", "-B",
                                      s_pFolder->Root().string()});
        s_strCpackOutput = cpack.out + cpack.err;
        // The name must match what cpack generates, version and architecture included; with any
        // other file name the suite fails in SetUp.
        s_package = s_pFolder->Root() / ("kurvex_" KURVEX_VERSION "_amd64.deb");
        s_unpacked = s_pFolder->Root() / "unpacked";
        // The result of unpacking is not looked at here; SetUp notices a failure by the absent usr
        // folder.
        if (cpack.exitCode == 0 && fs::is_regular_file(s_package)) {
            RunCommand(Installed("dpkg-deb"), {"-x", s_package.string(), s_unpacked.string()});
        }
    }
    // Releases the folder when the suite ends instead of at the destruction of statics. After a
    // skipped suite the pointer is null and reset does nothing.
    static void TearDownTestSuite() { s_pFolder.reset(); }

    void SetUp() override {
        // Must stay ahead of the assertions, which would otherwise report a missing tool as a
        // failure. Both a skip and a failed assertion in SetUp keep the test's body from running.
        if (!s_strSkipped.empty()) {
            GTEST_SKIP() << s_strSkipped;
        }
        ASSERT_TRUE(fs::is_regular_file(s_package)) << "cpack made no " << s_package << ":\n" << s_strCpackOutput;
        ASSERT_TRUE(fs::is_directory(s_unpacked / "usr"));
    }

    // Asked for a single field, dpkg-deb prints the value without the field's name. Only newlines
    // at the end are removed; those inside stay, which the check of the long description relies
    // on.
    static std::string Field(const std::string& name) {
        const CommandResult field = RunCommand(Installed("dpkg-deb"), {"-f", s_package.string(), name});
        // An EXPECT rather than an ASSERT, since a fatal assertion returns without a value and so
        // cannot stand in a function that returns a string.
        EXPECT_EQ(field.exitCode, 0) << field.err;
        std::string value = field.out;
        while (!value.empty() && value.back() == '\n') {
            value.pop_back();
        }
        return value;
    }

    // Empty means that the tools were found; otherwise it holds the reason shown for each skipped
    // test.
    static inline std::string s_strSkipped;
    static inline std::unique_ptr<CTestFolder> s_pFolder;
    // Both output streams of cpack, kept so that SetUp can show them when no package was made.
    static inline std::string s_strCpackOutput;
    static inline fs::path s_package;
    static inline fs::path s_unpacked;
};

// The package names of a Depends-like field: "a (>= 1), b" gives a and b.
std::set<std::string> PackageNames(const std::string& field) {
    std::set<std::string> names;
    std::istringstream entries(field);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        std::string name;
        // Reading a word drops the blank after the comma and stops before the version: " b (>= 2)"
        // gives "b". Of alternatives such as "a | b" only the first is kept.
        words >> name;
        names.insert(name);
    }
    return names;
}

TEST_F(PackageTest, ControlFieldsCarryTheProgramsVersionAndComputedDependencies) {
    EXPECT_EQ(Field("Package"), "kurvex");
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_EQ(Field("Version"), KURVEX_VERSION);
    const CommandResult version = RunCommand(KURVEX, {"--version"});
    EXPECT_EQ(version.out, "Kurvex " + Field("Version") + "\n");
    EXPECT_EQ(Field("Section"), "math");
    EXPECT_EQ(Field("Maintainer"), "Kurvex team <kurvex-team@example.org>");
    // Field has already removed the newlines at the end, so one that is still found must separate
    // the synopsis from further lines.
    EXPECT_NE(Field("Description").find("\n"), std::string::npos) << "a synopsis and a long description";

    // dpkg-shlibdeps' answer for what the two programs link, with the versions their symbols need.
    const std::string depends = Field("Depends");
    const std::set<std::string> names = PackageNames(depends);
    for (const char* library : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                                "libqt6printsupport6", "libqt6svg6", "libqt6network6"}) {
        EXPECT_TRUE(names.count(library)) << library << " missing from Depends: " << depends;
    }
    // The name alone is not enough here: "libqt6widgets6 (>= 6.4.0)" matches, while
    // "libqt6widgets6" without a lower bound does not.
    EXPECT_TRUE(std::regex_search(depends, std::regex(R"(libqt6widgets6 \(>= 6\.[0-9.]+\))"))) << depends;
    // Running the programs takes the libraries, not the headers and build tools of a development
    // package.
    EXPECT_FALSE(names.count("qt6-base-dev")) << depends;
    EXPECT_EQ(PackageNames(Field("Recommends")), (std::set<std::string>{"qt6-translations-l10n", "xdg-utils"}));
}

TEST_F(PackageTest, HoldsTheProgramsAndTheirFilesUnderUsrOwnedByRoot) {
    std::set<std::string> expected = {
        "./usr/bin/kurvex",
        "./usr/bin/kurvex-cli",
        "./usr/share/applications/kurvex.desktop",
        "./usr/share/doc/kurvex/changelog.gz",
        "./usr/share/doc/kurvex/copyright",
        "./usr/share/icons/hicolor/scalable/apps/kurvex.svg",
        "./usr/share/kurvex/help/help.htm",
        "./usr/share/kurvex/help/index.htm",
        "./usr/share/man/man1/kurvex-cli.1.gz",
        "./usr/share/man/man1/kurvex.1.gz",
        "./usr/share/metainfo/org.example.kurvex.metainfo.xml",
        "./usr/share/mime/packages/kurvex.xml",
    };
    // The examples are read from the checkout, so a new .kvx or .json file there is expected in
    // the package without a change to the list above.
    for (const auto& entry : fs::directory_iterator(KURVEX_SOURCE_DIR "/examples")) {
        if (entry.path().extension() == ".kvx" || entry.path().extension() == ".json") {
            expected.insert("./usr/share/doc/kurvex/examples/" + entry.path().filename().string());
        }
    }

    const CommandResult list = RunCommand(Installed("dpkg-deb"), {"-c", s_package.string()});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    std::set<std::string> files;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        // A line of the listing has the columns mode, owner/group, size, date, time and path,
        // separated by runs of blanks that word-wise reading swallows.
        words >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The entry "./" is the root of the archive itself.
        EXPECT_EQ(path.rfind("./usr/", 0) == 0 || path == "./", true);
        // Directories are checked for their mode but kept out of the set, because the expected
        // list names files only.
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x");
            continue;
        }
        EXPECT_EQ(mode, path.rfind("./usr/bin/", 0) == 0 ? "-rwxr-xr-x" : "-rw-r--r--");
        files.insert(path);
    }
    // Comparing whole sets fails on a file too many as well as on one that is missing.
    EXPECT_EQ(files, expected);

    // The help pages are the ones of the checkout, where the program looks from usr/bin.
    for (const char* page : {"help.htm", "index.htm"}) {
        EXPECT_EQ(ReadFileBytes(s_unpacked / "usr/share/kurvex/help" / page),
                  ReadFileBytes(fs::path(KURVEX_SOURCE_DIR) / "resources/help" / page));
    }
}

TEST_F(PackageTest, HoldsNothingOfTheBuildTree) {
    for (const auto& entry : fs::recursive_directory_iterator(s_unpacked)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadFileBytes(entry.path());
        EXPECT_EQ(bytes.find(KURVEX_BINARY_DIR), std::string::npos);
        EXPECT_EQ(bytes.find(KURVEX_SOURCE_DIR), std::string::npos);
    }
    for (const char* program : {"usr/bin/kurvex", "usr/bin/kurvex-cli"}) {
        SCOPED_TRACE(program);
        const CommandResult dynamic = RunCommand(Installed("readelf"), {"--dynamic", (s_unpacked / program).string()});
        ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err;
        // Shows that readelf really printed a dynamic section; with empty output the two searches
        // for absent entries below would pass without proving anything.
        EXPECT_NE(dynamic.out.find("(NEEDED)"), std::string::npos);
        EXPECT_EQ(dynamic.out.find("RPATH"), std::string::npos) << dynamic.out;
        // Needs its own search, since "RUNPATH" does not contain "RPATH". Either entry would make
        // the loader look for libraries in a folder fixed at build time.
        EXPECT_EQ(dynamic.out.find("RUNPATH"), std::string::npos) << dynamic.out;
        const CommandResult sections = RunCommand(Installed("readelf"), {"--sections", (s_unpacked / program).string()});
        // Stripping removes .symtab; the symbols needed for dynamic linking are in .dynsym and
        // remain.
        EXPECT_EQ(sections.out.find(".symtab"), std::string::npos) << "not stripped";
    }
}

// The first line of a gzip file's text.
std::string FirstLineOfGzip(const fs::path& path) {
    const CommandResult text = RunCommand(Installed("gzip"), {"-dc", path.string()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // Without a newline find returns npos, and substr then gives the whole text.
    return text.out.substr(0, text.out.find('\n'));
}

TEST_F(PackageTest, ChangelogManualPagesAndMetainfoCarryTheVersion) {
    EXPECT_EQ(FirstLineOfGzip(s_unpacked / "usr/share/doc/kurvex/changelog.gz"),
              "kurvex (" KURVEX_VERSION ") unstable; urgency=medium");
    for (const char* page : {"kurvex.1.gz", "kurvex-cli.1.gz"}) {
        SCOPED_TRACE(page);
        // The closing quote is part of the searched text, so version 1.2 is not satisfied by a
        // page that says 1.20.
        EXPECT_NE(FirstLineOfGzip(s_unpacked / "usr/share/man/man1" / page).find("\"Kurvex " KURVEX_VERSION "\""),
                  std::string::npos);
    }
    // Needs to be a named string that outlives the match below, because the match results hold
    // iterators into it.
    const std::string metainfo = ReadFileBytes(s_unpacked / "usr/share/metainfo/org.example.kurvex.metainfo.xml");
    std::smatch newest;
    // The search yields the first release element, so the newest release has to be listed first.
    // The raw string has the delimiter "re" because the pattern itself contains a bracket followed
    // by a quote, which would end a plain one.
    ASSERT_TRUE(std::regex_search(metainfo, newest, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(newest[1].str(), KURVEX_VERSION) << "the newest release of the metainfo";
    EXPECT_NE(metainfo.find("<screenshot type=\"default\">"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">kurvex.desktop</launchable>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(s_unpacked / "usr/share/doc/kurvex/copyright")
                  .rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);
}

TEST_F(PackageTest, DesktopEntryAndMetainfoPassTheirValidators) {
    const std::string desktop = Installed("desktop-file-validate");
    const std::string appstream = Installed("appstreamcli");
    if (desktop.empty() || appstream.empty()) {
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed "
                        "(tools/install-deps.sh installs desktop-file-utils and appstream)";
    }
    const CommandResult entry =
        RunCommand(desktop, {(s_unpacked / "usr/share/applications/kurvex.desktop").string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    // The validator can print hints and still exit with 0, so the output has to be empty as well.
    EXPECT_EQ(entry.out + entry.err, "") << "not even a hint";
    // With --no-net the links in the metainfo are not fetched, and the result does not depend on a
    // network.
    const CommandResult metainfo = RunCommand(
        appstream,
        {"validate", "--no-net", (s_unpacked / "usr/share/metainfo/org.example.kurvex.metainfo.xml").string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
}

TEST_F(PackageTest, ProgramsRunFromWhereThePackagePutsThem) {
    // The picture goes beside the unpacked tree, not into it, so the test that scans the tree sees
    // only what the package holds.
    const fs::path picture = s_pFolder->Root() / "sine.png";
    const CommandResult exported =
        RunCommand((s_unpacked / "usr/bin/kurvex").string(),
                   {"--export", picture.string(), (s_unpacked / "usr/share/doc/kurvex/examples/sine.kvx").string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    // The eight bytes are the signature that starts a PNG file. An exit code of 0 alone would not
    // show that a picture was written.
    EXPECT_EQ(ReadFileBytes(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
    const CommandResult info =
        RunCommand((s_unpacked / "usr/bin/kurvex-cli").string(),
                   {"info", (s_unpacked / "usr/share/doc/kurvex/examples/sine.kvx").string()});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("\"graphs\""), std::string::npos);
}

}  // namespace
