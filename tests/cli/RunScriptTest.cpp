// tools/run.sh as a newcomer uses it, in a copy of the checkout whose build tools are stand-ins: the
// build's chatter goes to standard error, and the program runs in the caller's folder with the
// caller's arguments, so relative paths work and run.sh can feed a pipe.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CommandRunner.h"
#include "TestFolder.h"

namespace fs = std::filesystem;

namespace {

void WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

TEST(RunScript, BuildsOnStandardErrorAndRunsInTheCallersFolder) {
    CTestFolder folder;
    const fs::path checkout = folder.Root() / "checkout";
    fs::create_directories(checkout / "tools");
    fs::copy_file(fs::path(KURVEX_SOURCE_DIR) / "tools" / "run.sh", checkout / "tools" / "run.sh");
    WriteScript(checkout / "tools" / "install-deps.sh", "echo 'install-deps: nothing to do'\n");
    // cmake as the build reports itself when there is nothing to do
    WriteScript(folder.Root() / "bin" / "cmake", "echo 'ninja: no work to do.'\n");
    // the programs say where they run and what they were given
    for (const char* program :
         {"build/release/tools/kurvex-cli/kurvex-cli", "build/release/src/app/kurvex"}) {
        WriteScript(checkout / program, "echo \"$(basename \"$0\") in $(pwd): $*\"\n");
    }
    const fs::path work = folder.Root() / "work";
    fs::create_directories(work);
    const std::string path = (folder.Root() / "bin").string() + ":" + std::getenv("PATH");
    const auto inWork = [&] {
        setenv("PATH", path.c_str(), 1);
        if (chdir(work.c_str()) != 0) {
            _exit(99);
        }
    };
    const std::string script = (checkout / "tools" / "run.sh").string();
    const std::string here = fs::canonical(work).string();

    const CommandResult cli = RunCommand("/bin/bash", {script, "info", "a.kvx"}, {}, inWork);
    EXPECT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(cli.out, "kurvex-cli in " + here + ": info a.kvx\n");
    EXPECT_NE(cli.err.find("ninja: no work to do."), std::string::npos) << cli.err;
    EXPECT_NE(cli.err.find("install-deps: nothing to do"), std::string::npos) << cli.err;

    const CommandResult app = RunCommand("/bin/bash", {script, "--export", "sheet.png", "d.kvx"}, {}, inWork);
    EXPECT_EQ(app.exitCode, 0) << app.err;
    EXPECT_EQ(app.out, "kurvex in " + here + ": --export sheet.png d.kvx\n");
}

}  // namespace
