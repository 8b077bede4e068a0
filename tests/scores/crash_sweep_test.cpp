// A kill at any moment of a ranked insertion never costs a score. The inserting program runs
// traced (ptrace) and is killed on entering one write-side system call of its insertion (an
// open, a write, a sync, a change of permissions, a removal, a close), a run for each such call and
// each place 1 to 5; the next read, by a program of its own, then finds exactly the table as it was
// before the insertion or exactly the table after it, every byte, and no journal beside it. A whole
// run shows the order that makes it so: the journal and its folder on the disk before the table's
// first write, the table on the disk before the journal goes.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scores/high_score_file.h"
#include "scores/table_journal.h"
#include "table_folder.h"
#include "table_journal_tables.h"
#include "timetext/time_text.h"

namespace tavlora::scores {
namespace {

namespace fs = std::filesystem;
using testing::oldTable;
using testing::tableAfter;

const std::string kTail = "bytes after the fifth slot";

// Where a system call names the file it is about.
enum class Names { Descriptor, FirstPath, SecondPath };
struct WriteSideCall {
    long number;
    const char* name;
    Names names;
};

// Every call that makes, changes or removes a file or its contents, or puts it on the disk.
const std::vector<WriteSideCall>& writeSideCalls() {
    static const std::vector<WriteSideCall> calls{
#ifdef SYS_open
        {SYS_open, "open", Names::FirstPath},
#endif
#ifdef SYS_creat
        {SYS_creat, "creat", Names::FirstPath},
#endif
        {SYS_openat, "openat", Names::SecondPath},
#ifdef SYS_openat2
        {SYS_openat2, "openat2", Names::SecondPath},
#endif
        {SYS_write, "write", Names::Descriptor},
        {SYS_pwrite64, "pwrite64", Names::Descriptor},
        {SYS_writev, "writev", Names::Descriptor},
        {SYS_pwritev, "pwritev", Names::Descriptor},
        {SYS_fsync, "fsync", Names::Descriptor},
        {SYS_fdatasync, "fdatasync", Names::Descriptor},
        {SYS_ftruncate, "ftruncate", Names::Descriptor},
        {SYS_close, "close", Names::Descriptor},
#ifdef SYS_unlink
        {SYS_unlink, "unlink", Names::FirstPath},
#endif
        {SYS_unlinkat, "unlinkat", Names::SecondPath},
#ifdef SYS_rename
        {SYS_rename, "rename", Names::FirstPath},
#endif
#ifdef SYS_renameat
        {SYS_renameat, "renameat", Names::SecondPath},
#endif
        {SYS_renameat2, "renameat2", Names::SecondPath},
#ifdef SYS_link
        {SYS_link, "link", Names::FirstPath},
#endif
        {SYS_linkat, "linkat", Names::SecondPath},
        {SYS_truncate, "truncate", Names::FirstPath},
        {SYS_fchmod, "fchmod", Names::Descriptor},
        {SYS_fchown, "fchown", Names::Descriptor},
        {SYS_syncfs, "syncfs", Names::Descriptor},
    };
    return calls;
}

// The calls that look at a file or lock it, for what a read costs.
const std::vector<WriteSideCall>& lookingCalls() {
    static const std::vector<WriteSideCall> calls{
#ifdef SYS_stat
        {SYS_stat, "stat", Names::FirstPath},
#endif
#ifdef SYS_lstat
        {SYS_lstat, "lstat", Names::FirstPath},
#endif
#ifdef SYS_access
        {SYS_access, "access", Names::FirstPath},
#endif
        {SYS_newfstatat, "newfstatat", Names::SecondPath},
        {SYS_statx, "statx", Names::SecondPath},
        {SYS_faccessat, "faccessat", Names::SecondPath},
        {SYS_flock, "flock", Names::Descriptor},
    };
    return calls;
}

// One call the inserter entered: which, the file it is about, its arguments.
struct Call {
    std::string name;
    fs::path file;
    std::uint64_t args[6]{};
};

// A text at address in the traced program's memory, read through /proc/<pid>/mem.
std::string textAt(pid_t pid, std::uint64_t address) {
    const std::string memory = "/proc/" + std::to_string(pid) + "/mem";
    const int fd = ::open(memory.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    char piece[256];
    while (fd >= 0) {
        const ssize_t got = ::pread(fd, piece, sizeof piece, static_cast<off_t>(address));
        if (got <= 0) {
            break;
        }
        const std::string_view read(piece, static_cast<std::size_t>(got));
        const std::size_t end = read.find('\0');
        text += read.substr(0, end);
        if (end != std::string_view::npos) {
            break;
        }
        address += static_cast<std::uint64_t>(got);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return text;
}

fs::path fileOfDescriptor(pid_t pid, std::uint64_t descriptor) {
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor),
                            error);
}

// The call the program stopped on entering, when it is one of those.
std::optional<Call> callOf(pid_t pid, const __ptrace_syscall_info& info,
                           const std::vector<WriteSideCall>& among) {
    for (const WriteSideCall& call : among) {
        if (static_cast<long>(info.entry.nr) != call.number) {
            continue;
        }
        Call entered{call.name, {}, {}};
        std::copy(std::begin(info.entry.args), std::end(info.entry.args), entered.args);
        switch (call.names) {
            case Names::Descriptor:
                entered.file = fileOfDescriptor(pid, info.entry.args[0]);
                break;
            case Names::FirstPath:
                entered.file = textAt(pid, info.entry.args[0]);
                break;
            case Names::SecondPath: {
                // A name in a folder held open is the folder's path and the name.
                const fs::path name = textAt(pid, info.entry.args[1]);
                const auto folder = static_cast<int>(info.entry.args[0]);
                entered.file = name.is_relative() && !name.empty() && folder != AT_FDCWD
                                   ? fileOfDescriptor(pid, info.entry.args[0]) / name
                                   : name;
                break;
            }
        }
        return entered;
    }
    return std::nullopt;
}

// What a run of the traced inserter came to.
struct TracedRun {
    std::vector<Call> calls;  // the write-side calls entered, in order; a killed run's kill last
    std::vector<Call> looks;  // the calls that look at a file or lock it
    bool killed = false;
    int exitStatus = -1;  // when it ended by itself
};

// A failure made to happen: the at-th write-side call does not run and gives error instead, as a
// disk or another program can make it do (an unlink EBUSY, an fsync EIO).
struct Fault {
    std::size_t at = 0;
    int error = 0;
};

// How the traced program runs: killed on entering its killAt-th write-side call (0: never),
// given a fault, as the user nobody.
struct Tracing {
    std::size_t killAt = 0;
    std::optional<Fault> fault;
    bool asNobody = false;
};

// Makes the call the program stopped on entering run as no call at all, and, on its way out,
// return -error.
void skipCall(pid_t pid) {
    ::ptrace(PTRACE_POKEUSER, pid, offsetof(struct user_regs_struct, orig_rax), -1L);
}
void failCall(pid_t pid, int error) {
    ::ptrace(PTRACE_POKEUSER, pid, offsetof(struct user_regs_struct, rax),
             static_cast<long>(-error));
}

TracedRun runTraced(const std::vector<std::string>& args, const Tracing& tracing);

// Runs the inserter with args, traced from its SIGSTOP on; with killAt > 0, kills it on entering
// its killAt-th write-side call, before the call runs.
TracedRun runTraced(const std::vector<std::string>& args, std::size_t killAt) {
    return runTraced(args, Tracing{killAt, std::nullopt, false});
}

// Starts the inserter with args (as nobody when asked), to stop at its exec for the tracer.
pid_t startTraced(const std::vector<std::string>& args, bool asNobody) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(126);
        }
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

// The traced inserter stopped at a system call's entry or exit: the call written down, and the
// kill or the fault that the tracing asks for there. failing says that the faulty call is on its
// way out.
void atSystemCall(pid_t child, const Tracing& tracing, TracedRun& run, bool& failing) {
    __ptrace_syscall_info info{};
    ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        const std::optional<Call> written = callOf(child, info, writeSideCalls());
        if (written) {
            run.calls.push_back(*written);
            if (run.calls.size() == tracing.killAt) {
                // Stopped on entering the call: the kill ends the program before it runs.
                ::kill(child, SIGKILL);
            }
            if (tracing.fault && run.calls.size() == tracing.fault->at) {
                skipCall(child);
                failing = true;
            }
        }
        if (const std::optional<Call> look = callOf(child, info, lookingCalls())) {
            run.looks.push_back(*look);
        }
    } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && failing) {
        failCall(child, tracing.fault->error);
        failing = false;
    }
}

TracedRun runTraced(const std::vector<std::string>& args, const Tracing& tracing) {
    const pid_t child = startTraced(args, tracing.asNobody);
    TracedRun run;
    int status = 0;
    ::waitpid(child, &status, 0);  // stopped at the exec
    if (!WIFSTOPPED(status)) {
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    bool inInsertion = false;
    bool failing = false;
    for (;;) {
        if (::waitpid(child, &status, 0) != child) {
            ADD_FAILURE() << "lost the traced inserter";
            return run;
        }
        if (WIFEXITED(status)) {
            run.exitStatus = WEXITSTATUS(status);
            return run;
        }
        if (WIFSIGNALED(status)) {
            run.killed = WTERMSIG(status) == SIGKILL;
            return run;
        }
        const int signal = WSTOPSIG(status);
        if (signal == (SIGTRAP | 0x80)) {
            atSystemCall(child, tracing, run, failing);
            ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        } else if (signal == SIGSTOP && !inInsertion) {
            inInsertion = true;  // the insertion begins: its calls are counted from here
            ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        } else {
            ::ptrace(inInsertion ? PTRACE_SYSCALL : PTRACE_CONT, child, nullptr, signal);
        }
    }
}

// Runs a program of its own, untraced; its exit status.
int runProgram(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrashSweep : public testing::TableFolderTest {
protected:
    // Each run as the first insertion into the table: the lock of its writers made too.
    void store(const std::string& bytes) const {
        fs::path lock = dat();
        fs::remove(lock += "-lock");
        TableFolderTest::store(bytes);
    }
    [[nodiscard]] fs::path journal() const { return TableJournal(dat()).path(); }
    [[nodiscard]] bool journalLeft() const { return fs::exists(fs::symlink_status(journal())); }
    [[nodiscard]] static fs::path real(const fs::path& path) { return fs::weakly_canonical(path); }
    [[nodiscard]] bool isTable(const Call& call) const { return real(call.file) == real(dat()); }
    [[nodiscard]] bool isJournal(const Call& call) const {
        return real(call.file) == real(journal());
    }
    [[nodiscard]] bool isFolder(const Call& call) const {
        return real(call.file) == real(dat().parent_path());
    }

    // The index of the first call from `from` on that matches; calls.size() when none does.
    template <typename Matches>
    static std::size_t first(const std::vector<Call>& calls, Matches matches,
                             std::size_t from = 0) {
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (matches(calls[i])) {
                return i;
            }
        }
        return calls.size();
    }

    // The order a whole insertion at place keeps.
    void expectTheOrderThatMakesItSafe(const std::vector<Call>& calls, int place) const {
        const auto sync = [](const Call& c) { return c.name == "fsync" || c.name == "fdatasync"; };
        const std::size_t journalSynced =
            first(calls, [&](const Call& c) { return sync(c) && isJournal(c); });
        const std::size_t folderSynced = first(
            calls, [&](const Call& c) { return sync(c) && isFolder(c); }, journalSynced);
        const std::size_t writtenUnpositioned =
            first(calls, [&](const Call& c) { return c.name.find("write") == 0 && isTable(c); });
        const std::size_t tableWritten =
            first(calls, [&](const Call& c) { return c.name.find("pwrite") == 0 && isTable(c); });
        const std::size_t tableSynced = first(
            calls, [&](const Call& c) { return sync(c) && isTable(c); }, tableWritten);
        const std::size_t journalRemoved =
            first(calls, [&](const Call& c) { return c.name.find("unlink") == 0 && isJournal(c); });
        const std::size_t removalSynced = first(
            calls, [&](const Call& c) { return sync(c) && isFolder(c); }, journalRemoved);
        EXPECT_EQ(writtenUnpositioned, calls.size()) << "the table is written only at offsets";
        EXPECT_LT(journalSynced, folderSynced) << "place " << place;
        EXPECT_LT(folderSynced, tableWritten) << "place " << place;
        EXPECT_LT(tableWritten, tableSynced) << "place " << place;
        EXPECT_LT(tableSynced, journalRemoved) << "place " << place;
        EXPECT_LT(journalRemoved, removalSynced) << "place " << place;

        // The in-place writes as ever: records place + 1 to 5, then place, 45 bytes each.
        std::vector<std::uint64_t> offsets;
        for (const Call& call : calls) {
            if (call.name == "pwrite64" && isTable(call)) {
                EXPECT_EQ(call.args[2], HighScoreRecord::kSize);
                offsets.push_back(call.args[3]);
            }
        }
        std::vector<std::uint64_t> expected;
        for (int n = place + 1; n <= kRecordCount; ++n) {
            expected.push_back((n - 1) * kSlotSize);
        }
        expected.push_back((place - 1) * kSlotSize);
        EXPECT_EQ(offsets, expected) << "place " << place;
        // Nothing renamed or linked over the table, nothing cut short.
        const std::set<std::string> never{"rename", "renameat", "renameat2", "link",
                                          "linkat", "truncate", "ftruncate"};
        for (const Call& call : calls) {
            EXPECT_EQ(never.count(call.name), 0U) << call.name << " " << call.file;
        }
    }
};

TEST_F(CrashSweep, AKillAtAnyWriteOfARankedInsertionLeavesTheOldTableOrTheNewOne) {
    const std::string program = TAVLORA_CRASH_INSERTER;
    const std::string folderPath = folder.path().string();
    const std::string before = oldTable() + kTail;
    for (int place = 1; place <= kRecordCount; ++place) {
        const int seconds = 10 * place - 5;
        const std::string name = "crash at " + std::to_string(place);
        const HighScoreRecord entry(name, timetext::formatSecondsIntoTime(seconds));
        const std::string after = tableAfter(oldTable(), place, entry) + kTail;
        const std::vector<std::string> insert{program, folderPath, "insert",
                                              std::to_string(seconds), name};

        store(before);
        const TracedRun whole = runTraced(insert, 0);
        ASSERT_EQ(whole.exitStatus, 0) << "place " << place;
        ASSERT_EQ(stored(), after) << "place " << place;
        ASSERT_FALSE(journalLeft());
        expectTheOrderThatMakesItSafe(whole.calls, place);

        int old = 0;
        int made = 0;
        for (std::size_t killAt = 1; killAt <= whole.calls.size(); ++killAt) {
            store(before);
            const TracedRun cut = runTraced(insert, killAt);
            ASSERT_TRUE(cut.killed) << "place " << place << ", call " << killAt;
            ASSERT_EQ(cut.calls.size(), killAt);
            const Call& last = cut.calls.back();
            const std::string at = "place " + std::to_string(place) + ", killed on entering " +
                                   last.name + " of " + last.file.string() + " (call " +
                                   std::to_string(killAt) + ")";
            if (isJournal(last) && last.name.find("open") == 0) {
                EXPECT_FALSE(journalLeft()) << at << ": the call ran";
            }
            if (isJournal(last) && last.name.find("unlink") == 0) {
                EXPECT_TRUE(journalLeft()) << at << ": the call ran";
            }

            EXPECT_EQ(runProgram({program, folderPath, "read"}), 0) << at;
            const std::string found = stored();
            if (found == before) {
                ++old;
            } else if (found == after) {
                ++made;
            } else {
                ADD_FAILURE() << at << ": the table is neither the old one nor the new one";
            }
            EXPECT_FALSE(journalLeft()) << at;
        }
        std::printf("place %d: %zu kill points, %d found the old table, %d the new one\n", place,
                    whole.calls.size(), old, made);
        RecordProperty("place" + std::to_string(place),
                       std::to_string(whole.calls.size()) + " kill points, " + std::to_string(old) +
                           " old, " + std::to_string(made) + " new");
    }
}

// What a read costs when no insertion was cut off: one look at the journal's name, and the
// shared lock alone.
TEST_F(CrashSweep, AReadWithNoJournalLooksOnceForItAndTakesNoExclusiveLock) {
    store(oldTable() + kTail);
    const TracedRun read =
        runTraced({TAVLORA_CRASH_INSERTER, folder.path().string(), "traced-read"}, 0);
    ASSERT_EQ(read.exitStatus, 0);
    std::size_t journalNamed = 0;
    for (const std::vector<Call>* calls : {&read.calls, &read.looks}) {
        for (const Call& call : *calls) {
            journalNamed += isJournal(call) ? 1 : 0;
        }
    }
    EXPECT_EQ(journalNamed, 1U);
    std::size_t locks = 0;
    for (const Call& look : read.looks) {
        if (look.name == "flock" && isTable(look)) {
            ++locks;
            EXPECT_EQ(look.args[1] & LOCK_EX, 0U) << "an exclusive lock";
        }
    }
    EXPECT_EQ(locks, 1U);
}

// The index (from 1) of the first call of the whole run that matches, 0 when none does.
template <typename Matches>
std::size_t callNumber(const std::vector<Call>& calls, Matches matches) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (matches(calls[i])) {
            return i + 1;
        }
    }
    return 0;
}

// A journal that will not go once the table holds the insertion (its removal refused, or the
// removal's sync failing) costs nothing: the time is recorded, and the next access, finding a
// journal that the table holds already, removes it without writing the table.
TEST_F(CrashSweep, AJournalThatWillNotGoAfterTheWriteLeavesTheTimeRecorded) {
    const std::string program = TAVLORA_CRASH_INSERTER;
    const std::string before = oldTable() + kTail;
    const HighScoreRecord entry("kept anyway", timetext::formatSecondsIntoTime(15));
    const std::string after = tableAfter(oldTable(), 2, entry) + kTail;
    const std::vector<std::string> insert{program, folder.path().string(), "insert", "15",
                                          "kept anyway"};
    store(before);
    const TracedRun whole = runTraced(insert, 0);
    ASSERT_EQ(whole.exitStatus, 0);
    const std::size_t removal = callNumber(
        whole.calls, [&](const Call& c) { return c.name.find("unlink") == 0 && isJournal(c); });
    ASSERT_GT(removal, 0U);
    const std::size_t removalSynced =
        callNumber(whole.calls, [&, i = std::size_t{0}](const Call& c) mutable {
            return ++i > removal && (c.name == "fsync" || c.name == "syncfs") && isFolder(c);
        });
    ASSERT_GT(removalSynced, removal);

    const struct {
        const char* what;
        Fault fault;
        bool journalStays;
    } faults[] = {
        {"the journal's removal refused (EBUSY)", {removal, EBUSY}, true},
        {"the removal's sync failing (EIO)", {removalSynced, EIO}, false},
    };
    for (const auto& f : faults) {
        store(before);
        const TracedRun faulty = runTraced(insert, Tracing{0, f.fault, false});
        EXPECT_EQ(faulty.exitStatus, 0) << f.what << ": the time is recorded";
        EXPECT_EQ(stored(), after) << f.what;
        EXPECT_EQ(journalLeft(), f.journalStays) << f.what;

        const TracedRun next = runTraced({program, folder.path().string(), "traced-read"}, 0);
        EXPECT_EQ(next.exitStatus, 0) << f.what;
        EXPECT_EQ(stored(), after) << f.what;
        EXPECT_FALSE(journalLeft()) << f.what;
        for (const Call& call : next.calls) {
            EXPECT_FALSE(call.name.find("write") != std::string::npos && isTable(call))
                << f.what << ": the next access wrote the table (" << call.name << ")";
        }
        // And the next insertion goes in as ever, with its own journal.
        EXPECT_EQ(runTraced({program, folder.path().string(), "insert", "5", "next"}, 0).exitStatus,
                  0)
            << f.what;
        EXPECT_FALSE(journalLeft()) << f.what;
    }
}

// A folder that the player may write but not list cannot be opened to be synced: the journal's
// making and its removal are put on the disk through the file system of the table instead, in
// the order that keeps a power cut harmless.
TEST_F(CrashSweep, AFolderThatCannotBeListedIsSyncedThroughItsFileSystem) {
    store(oldTable() + kTail);
    fs::permissions(dat(), static_cast<fs::perms>(0666));
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    // The inserter run as nobody from a copy of its own: the build's folder may be closed to
    // other users.
    const fs::path inserter = folder.path() / "crash_inserter";
    fs::copy_file(TAVLORA_CRASH_INSERTER, inserter);
    fs::permissions(inserter, static_cast<fs::perms>(0755));
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0333));
    const TracedRun whole =
        runTraced({inserter.string(), folder.path().string(), "insert", "25", "unlisted"},
                  Tracing{0, std::nullopt, true});
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
    ASSERT_EQ(whole.exitStatus, 0);
    EXPECT_EQ(stored(), tableAfter(oldTable(), 3, HighScoreRecord("unlisted", "25 sec")) + kTail);
    EXPECT_FALSE(journalLeft());
    const auto at = [&](auto matches) { return callNumber(whole.calls, matches); };
    const std::size_t journalSynced =
        at([&](const Call& c) { return c.name == "fsync" && isJournal(c); });
    const std::size_t fileSystemSynced = at([&](const Call& c) { return c.name == "syncfs"; });
    const std::size_t tableWritten =
        at([&](const Call& c) { return c.name == "pwrite64" && isTable(c); });
    const std::size_t removed =
        at([&](const Call& c) { return c.name.find("unlink") == 0 && isJournal(c); });
    std::size_t syncedAfterRemoval = 0;
    for (std::size_t i = removed; i < whole.calls.size(); ++i) {
        if (whole.calls[i].name == "syncfs") {
            syncedAfterRemoval = i + 1;
            break;
        }
    }
    ASSERT_GT(journalSynced, 0U);
    EXPECT_GT(fileSystemSynced, journalSynced) << "the journal's folder entry is synced";
    EXPECT_LT(fileSystemSynced, tableWritten) << "before the table is touched";
    EXPECT_GT(syncedAfterRemoval, removed) << "the removal is synced too";
}

}  // namespace
}  // namespace tavlora::scores
