// A signal that asks the game to end is caught once; a second one takes the default action,
// so that a game stuck in its ending can still be stopped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "signals.h"

namespace {

TEST(EndingSignals, TheSecondSigtermTakesTheDefaultAction)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A process of its own, so that the test program keeps its handlers.
        close(pipe_fds[0]);
        catch_ending_signals();
        raise(SIGTERM);
        const char noted = ending_signal() == SIGTERM ? 'y' : 'n';
        if (write(pipe_fds[1], &noted, 1) != 1)
            _exit(3);
        raise(SIGTERM);
        _exit(0);
    }
    close(pipe_fds[1]);
    char noted = 0;
    const ssize_t got = read(pipe_fds[0], &noted, 1);
    close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(got, 1) << "the first SIGTERM ended the process";
    EXPECT_EQ(noted, 'y') << "the first SIGTERM was not noted";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "the second SIGTERM was caught too";
}

}  // namespace
