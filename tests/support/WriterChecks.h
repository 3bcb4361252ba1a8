#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "CommandRunner.h"
#include "WriteTargets.h"

// The checks that every writer program passes (kurvex-cli build, kurvex --export): the same faults,
// one copy of each check. A writer is run on a target path, with code for its child process.
using WriterRun =
    std::function<CommandResult(const std::filesystem::path& target, const std::function<void()>& inChild)>;

// The target made in folder under name is refused with exit 1 and its reason, stays what it was,
// and nothing is left in the folder.
void ExpectRefusesTarget(const WriterRun& run, const CRefusedTarget& target,
                         const std::filesystem::path& folder, const std::string& name);

// Under a file-size limit of 2 KiB (SIGXFSZ at its default, as a shell leaves it) the writer ends
// with exit 1 and "слишком велик", not the signal; the old file at target stays, nothing is left.
void ExpectFileSizeLimitReported(const WriterRun& run, const std::filesystem::path& target);

// On a full file system mounted at folder / "full" the writer ends with exit 1 and "нет места"; the
// old file (renamed to name) stays. Skips the test where no file system can be mounted.
void ExpectFullDiskReported(const WriterRun& run, const std::filesystem::path& folder,
                            const std::string& name);

// A read-only file "shared/name" in a folder everybody may write is left alone, with "только для
// чтения"; run as the user nobody when the test runs as root (readable lists files nobody must be
// able to read). Skips the test where there is no such user.
void ExpectReadOnlyTargetKept(const WriterRun& run, const std::filesystem::path& folder,
                              const std::string& name, const std::vector<std::filesystem::path>& readable);
