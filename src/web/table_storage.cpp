// The table's file system calls that the browser's storage needs in its own way; the table file
// code (src/scores) makes them as on any POSIX system, and the link step wraps them
// (-Wl,--wrap=flock,--wrap=link).
//
// flock is the table's lock across every tab of the game: a Web Lock of the file's name, shared
// or exclusive as asked, never waited for (the table file code tries again while it is held
// elsewhere, as it does for another program's lock). Once it is held, the tab's copy of the
// storage is read anew from IndexedDB, so that what another tab wrote is seen; the close of the
// file lets the lock go. fsync, unwrapped, puts the tab's copy into IndexedDB and returns once
// it is there.
//
// getgrouplist: the C library has none; a page's player belongs to their own group alone.
//
// link: the storage has no hard links. A table made anew is linked into place from the name it
// was written under; here it is copied there, which is as whole, since nothing else runs
// meanwhile.

#include <emscripten.h>

#include <grp.h>

#include <cerrno>

// clang-format off
EM_ASYNC_JS(int, tavlora_table_flock, (int fd, int operation), {
    return await tavloraPage.storage.flock(fd, operation);
});
EM_JS(int, tavlora_table_link, (const char* from, const char* to), {
    return tavloraPage.storage.link(UTF8ToString(from), UTF8ToString(to));
});
// clang-format on

// The symbols the link step puts in place of the C library's: C linkage, reserved names.
extern "C" {

// NOLINTNEXTLINE(bugprone-reserved-identifier)
int __wrap_flock(int fd, int operation) {
    const int error = tavlora_table_flock(fd, operation);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int getgrouplist(const char* /*user*/, gid_t group, gid_t* groups, int* count) {
    const bool room = *count >= 1;
    if (room) {
        groups[0] = group;
    }
    *count = 1;
    return room ? 1 : -1;
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
int __wrap_link(const char* from, const char* to) {
    const int error = tavlora_table_link(from, to);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}
}
