// Runs a piece of a test in a forked child process that is killed after a
// time limit (SIGALRM), and brings back what it wrote to its pipe: for
// checks that must survive a crash, a hang or a change of user.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/log/Log.h"

namespace platform::test {

struct ChildRun {
    std::string output;  // what the child wrote to its pipe
    int status = 0;      // as waitpid gives it

    bool finished() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    bool hung() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM; }
    std::string failure() const {
        if (WIFSIGNALED(status))
            return "child died (signal " + std::to_string(WTERMSIG(status)) + ")";
        return "child exit " + std::to_string(WEXITSTATUS(status));
    }
};

// `body` gets the pipe's write end; the child exits 0 when it returns.
inline ChildRun inChild(unsigned seconds, const std::function<void(int out)>& body) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return {"", -1};
    const pid_t pid = fork();
    if (pid < 0) return {"", -1};
    if (pid == 0) {
        close(fds[0]);
        alarm(seconds);
        Log::setConsole(false);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        run.output.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

}  // namespace platform::test
