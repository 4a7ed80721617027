#pragma once
// A child process killed exactly where it says: the kill tests run the game's writes in a fork,
// stop it at one write after another with SIGKILL, and check what the next process finds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/shell/PlayerPrefsHelper.h"

namespace Quorvel::testing {

// Called by the child where the kill must land: hands byte to the parent and waits for the kill.
using Halt = std::function<void(char byte)>;

struct KilledChild {
    char byte = 0;  // what the child handed over when it halted
};

// Runs body in a forked child and kills it at its halt. A body that returns without halting ends
// the child with exit code 4, which the parent sees as no byte and fails on.
inline void RunChildUntilKilled(const std::function<void(const Halt&)>& body, KilledChild& out) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        const Halt halt = [fd = ready[1]](char byte) {
            if (write(fd, &byte, 1) != 1) _exit(3);
            for (;;) pause();  // killed here
        };
        body(halt);
        _exit(4);
    }
    close(ready[1]);
    ASSERT_EQ(read(ready[0], &out.byte, 1), 1) << "the child ended before it halted";
    close(ready[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The child's save store: the real file at path, as a fresh process opens it.
inline void OpenChildStore(const std::filesystem::path& path) {
    auto sqlite = engine::SqlitePreferenceStore::Open(path);
    if (!sqlite) _exit(2);
    engine::PreferenceStore::SetCurrent(std::move(sqlite));
    PlayerPrefsHelper::ResetInMemoryStore();
}

}  // namespace Quorvel::testing
