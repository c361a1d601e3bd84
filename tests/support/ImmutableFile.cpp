/*
 * Sets and clears the immutable flag of a single file through the Linux FS_IOC_GETFLAGS and
 * FS_IOC_SETFLAGS ioctls, reading the current flags first so that only that one bit changes. The
 * constructor sets it and keeps strerror's text when that fails; clear, or else the destructor,
 * takes it off again.
 */
#include "support/ImmutableFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ImmutableFile::ImmutableFile(const QString &path)
    : path(path)
{
    set = setFlag(true);
    if (!set)
        refused = QStringLiteral("the immutable attribute cannot be set on %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

ImmutableFile::~ImmutableFile()
{
    clear();
}

bool ImmutableFile::clear()
{
    if (set && setFlag(false))
        set = false;
    return !set;
}

bool ImmutableFile::setFlag(bool on)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The kernel reads and writes these flags as an int, whatever the request's type says.
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // errno is saved across close, so the constructor's message describes the failed open or
    // ioctl.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return done;
}
