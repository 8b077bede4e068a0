#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tavlora::testing {

// Runs what as the unprivileged user "nobody" (permissions do not hold for root) in a child
// process; true when it returned true there.
inline bool asUnprivileged(const std::function<bool()>& what) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        ::_exit(what() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tavlora::testing
