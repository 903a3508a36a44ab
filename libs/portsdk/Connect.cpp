/*
 * Opens the transport a port descriptor names: openTransport picks an opener by descriptor kind,
 * and each opener returns a code and sets *out only on kOk. COM and LPT names become device paths
 * through the port map files: the one in the library's folder and, when set, the one
 * $LABELUTILITY_PORTMAP names. Device nodes are opened non-blocking and under an exclusive
 * advisory flock. Network ports resolve the host and try each address with a non-blocking connect,
 * all under one shared deadline.
 */
#include "libs/portsdk/Connect.h"
#include "libs/portsdk/FdTransport.h"
#include "libs/portsdk/PortSdkCodes.h"
#include "libs/portsdk/SerialSettings.h"
#include "platform/WinePortNames.h"
#ifdef LU_HAVE_LIBUSB
#include "libs/portsdk/UsbTransport.h"
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace lu::portsdk {

namespace portnames = lu::platform::portnames;

// dladdr on this function's own address gives the path of the object that holds it. For
// "/opt/lu/libportsdk.so" the result is "/opt/lu/"; when dladdr fails or the path has no slash,
// the result is "./".
std::string libraryFolder()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void *>(&libraryFolder), &info) || !info.dli_fname)
        return "./";
    std::string path(info.dli_fname);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string resolvePortDevice(const std::string &portName)
{
    // The map beside the library is read first; an environment file is only merged in when the
    // variable is set and non-empty, and the name is then looked up under /dev.
    portnames::PortMap map = portnames::readPortMap(libraryFolder() + "files/PortMap.ini");
    if (const char *env = std::getenv("LABELUTILITY_PORTMAP"); env && *env)
        map = portnames::mergePortMaps(map, portnames::readPortMap(env));
    return portnames::deviceForPort(portName, "/dev", map);
}

namespace {

// errno from socket creation or a finished connect, turned into a port SDK code; anything not
// listed becomes kIoError.
int32_t connectErrnoToCode(int err)
{
    switch (err) {
    case ECONNREFUSED: return kRefused;
    case ETIMEDOUT: return kTimeout;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case EADDRNOTAVAIL:
        return kUnreachable;
    case EACCES:
    case EPERM:
        return kPermissionDenied;
    default:
        return kIoError;
    }
}

// Non-blocking connect to each address of the name in turn, all within kConnectTimeoutMs.
int32_t openNet(const Descriptor &d, std::unique_ptr<Transport> *out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo *list = nullptr;
    const std::string service = std::to_string(d.port);
    int gai = ::getaddrinfo(d.host.c_str(), service.c_str(), &hints, &list);
    if (gai == EAI_NONAME || gai == EAI_ADDRFAMILY) { // loopback-only hosts: AI_ADDRCONFIG can hide ::1/127.0.0.1
        hints.ai_flags = 0;
        gai = ::getaddrinfo(d.host.c_str(), service.c_str(), &hints, &list);
    }
    // EAI_SYSTEM is a system-level failure, so it is reported as kIoError; every other resolver
    // failure means the name could not be resolved.
    if (gai != 0)
        return gai == EAI_SYSTEM ? kIoError : kUnknownHost;

    // One deadline for all addresses, so a host with many addresses still fails within
    // kConnectTimeoutMs in total rather than per address.
    const auto deadline = deadlineIn(kConnectTimeoutMs);
    // Holds the failure code of the latest address tried; that code is what the caller sees when
    // no address connects.
    int32_t result = kUnreachable;
    for (addrinfo *a = list; a; a = a->ai_next) {
        // Non-blocking, so connect returns EINPROGRESS instead of waiting, and the wait below
        // stays bounded by the deadline.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            result = connectErrnoToCode(errno);
            continue;
        }
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int r;
                do {
                    // The wait is recomputed from the deadline on each EINTR retry, so signals do
                    // not lengthen the total time.
                    r = ::poll(&p, 1, msUntil(deadline));
                } while (r < 0 && errno == EINTR);
                // A timed-out poll counts as ETIMEDOUT; otherwise SO_ERROR holds the outcome of
                // the connect, 0 on success.
                if (r == 0) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                        err = errno;
                }
            }
        }
        // TCP_NODELAY sends small writes at once; the address list is freed before returning, and
        // the transport now owns fd.
        if (err == 0) {
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::freeaddrinfo(list);
            *out = std::make_unique<FdTransport>(fd, FdTransport::Kind::Socket);
            return kOk;
        }
        ::close(fd);
        result = connectErrnoToCode(err);
        // Once the deadline has passed, the result becomes kTimeout whatever the last error was,
        // and no further addresses are tried.
        if (msUntil(deadline) <= 0) {
            result = kTimeout;
            break;
        }
    }
    ::freeaddrinfo(list);
    return result;
}

// Opens a device node non-blocking and takes an advisory lock, so that two printer objects (or two programs
// that lock, like ours) never interleave their bytes on one device.
int32_t openNode(const std::string &path, int *fdOut)
{
    // O_NOCTTY keeps a tty from becoming the controlling terminal; O_NONBLOCK keeps the open from
    // waiting on modem lines.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return openErrnoToCode(errno);
    // Only EWOULDBLOCK, meaning another holder of the lock, counts as busy; any other flock
    // failure goes on without the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return kBusy;
    }
    *fdOut = fd;
    return kOk;
}

int32_t openSerial(const Descriptor &d, std::unique_ptr<Transport> *out)
{
    // The name is resolved and the baud rate checked before the node is opened, so these failures
    // leave nothing to close.
    const std::string path = resolvePortDevice(d.portName);
    if (path.empty())
        return kNoSuchDevice;
    speed_t speed = B9600;
    if (!speedForBaud(d.baud, &speed))
        return kBadDescriptor;
    int fd = -1;
    if (const int32_t r = openNode(path, &fd); r != kOk)
        return r;
    termios t{};
    // A node that is not a terminal cannot take termios settings, so a map entry pointing at one
    // fails here.
    if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return kPortSetupFailed;
    }
    ::ioctl(fd, TIOCEXCL); // other openers get EBUSY (root excepted)
    // Raw 8N1, no flow control, receiver on, modem lines ignored.
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN 1 and VTIME 0, read returns as soon as a byte is there; O_NONBLOCK still makes an
    // empty read return EAGAIN.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0 || ::tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return kPortSetupFailed;
    }
    *out = std::make_unique<FdTransport>(fd, FdTransport::Kind::Tty, d.baud);
    return kOk;
}

int32_t openParallel(const Descriptor &d, std::unique_ptr<Transport> *out)
{
    const std::string path = resolvePortDevice(d.portName);
    if (path.empty())
        return kNoSuchDevice;
    int fd = -1;
    if (const int32_t r = openNode(path, &fd); r != kOk)
        return r;
    *out = std::make_unique<FdTransport>(fd, ::isatty(fd) ? FdTransport::Kind::Tty : FdTransport::Kind::Other);
    return kOk;
}

// The first usblp node (/dev/usb/lp0 …): the kernel's printer driver, usable by the lp group without libusb.
int32_t openUsbLp(std::unique_ptr<Transport> *out)
{
    // Tries lp0 to lp15 and takes the first node that exists. If that node fails to open, for
    // example kBusy or kPermissionDenied, its code is returned without trying later numbers.
    for (int i = 0; i < 16; ++i) {
        const std::string path = "/dev/usb/lp" + std::to_string(i);
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        int fd = -1;
        const int32_t r = openNode(path, &fd);
        if (r != kOk)
            return r;
        *out = std::make_unique<FdTransport>(fd, FdTransport::Kind::Other);
        return kOk;
    }
    return kNoSuchDevice;
}

int32_t openUsb(std::unique_ptr<Transport> *out)
{
#ifdef LU_HAVE_LIBUSB
    const int32_t viaLibusb = UsbTransport::openFirstPrinter(out);
    if (viaLibusb == kOk)
        return kOk;
    // No access to the USB device node (or no libusb context): the usblp node may still be usable.
    const int32_t viaLp = openUsbLp(out);
    // The usblp result is reported when it succeeded or when libusb found no printer; otherwise
    // libusb's more specific failure is kept. For example, libusb giving kPermissionDenied and
    // usblp giving kNoSuchDevice returns kPermissionDenied.
    if (viaLp == kOk || viaLibusb == kNoSuchDevice)
        return viaLp;
    return viaLibusb;
#else
    return openUsbLp(out);
#endif
}

} // namespace

int32_t openTransport(const Descriptor &descriptor, std::unique_ptr<Transport> *out)
{
    switch (descriptor.kind) {
    case Descriptor::Kind::Net: return openNet(descriptor, out);
    case Descriptor::Kind::Com: return openSerial(descriptor, out);
    case Descriptor::Kind::Lpt: return openParallel(descriptor, out);
    case Descriptor::Kind::Usb: return openUsb(out);
    }
    // Reached only for a kind value outside the four enumerators.
    return kBadDescriptor;
}

} // namespace lu::portsdk
