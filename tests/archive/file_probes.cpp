/*
 * Counts how often the process asks about files by path. It defines functions with the names of
 * the C library's own, so calls resolved to them add to one shared counter and are then passed on
 * to the real function. The counter is never reset, so a test takes the difference of two
 * readings.
 */
#include "file_probes.h"

#include <atomic>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Atomic because the calls may come from several threads.
std::atomic<qint64> probes{0};

// The library's own function of that name, found once.
template<typename Function>
Function next(const char *name)
{
    // RTLD_NEXT skips this definition; a plain lookup could return the wrapper itself and recurse
    // without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

qint64 FileProbes::count()
{
    return probes.load();
}

extern "C" {

int statx(int dirfd, const char *__restrict path, int flags, unsigned int mask, struct statx *__restrict buffer) noexcept
{
    // Static, so the lookup happens on the first call only.
    static const auto real = next<int (*)(int, const char *, int, unsigned int, struct statx *)>("statx");
    // Counted before the call, so a probe for a file that does not exist counts too.
    ++probes;
    return real(dirfd, path, flags, mask, buffer);
}

int stat(const char *__restrict path, struct stat *__restrict buffer) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat *)>("stat");
    ++probes;
    return real(path, buffer);
}

int stat64(const char *__restrict path, struct stat64 *__restrict buffer) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat64 *)>("stat64");
    ++probes;
    return real(path, buffer);
}

int lstat(const char *__restrict path, struct stat *__restrict buffer) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat *)>("lstat");
    ++probes;
    return real(path, buffer);
}

int lstat64(const char *__restrict path, struct stat64 *__restrict buffer) noexcept
{
    static const auto real = next<int (*)(const char *, struct stat64 *)>("lstat64");
    ++probes;
    return real(path, buffer);
}

int fstatat(int dirfd, const char *__restrict path, struct stat *__restrict buffer, int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, struct stat *, int)>("fstatat");
    ++probes;
    return real(dirfd, path, buffer, flags);
}

int fstatat64(int dirfd, const char *__restrict path, struct stat64 *__restrict buffer, int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, struct stat64 *, int)>("fstatat64");
    ++probes;
    return real(dirfd, path, buffer, flags);
}

int access(const char *path, int mode) noexcept
{
    static const auto real = next<int (*)(const char *, int)>("access");
    ++probes;
    return real(path, mode);
}

} // extern "C"
