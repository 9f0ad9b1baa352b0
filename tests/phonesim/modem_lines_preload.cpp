// A preload library for AT clients under test: on a pseudo-terminal the
// modem-control requests (DTR, RTS and the line states) fail with ENOTTY,
// and some clients (gsm-utils' gsmctl) give up on that. With this library
// in LD_PRELOAD those four requests succeed on a pseudo-terminal as on a
// serial port with a phone attached: setting lines does nothing, and the
// lines read as DSR, CTS, CD, DTR and RTS on. Every other call is passed on
// unchanged. Test equipment only; the program never uses it.

#include <dlfcn.h>
#include <cerrno>
#include <cstdarg>
#include <sys/ioctl.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    using Ioctl = int (*)(int, unsigned long, ...);
    static const Ioctl real = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    const int rc = real(fd, request, arg);
    const bool modemLines = request == TIOCMBIC || request == TIOCMBIS || request == TIOCMSET || request == TIOCMGET;
    if (rc < 0 && errno == ENOTTY && modemLines) {
        if (request == TIOCMGET && arg)
            *static_cast<int *>(arg) = TIOCM_DSR | TIOCM_CTS | TIOCM_CD | TIOCM_DTR | TIOCM_RTS;
        return 0;
    }
    return rc;
}
