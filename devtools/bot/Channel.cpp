/*
 * Passes whole messages, some with an open descriptor attached, between two processes over a
 * socket pair. Sending and receiving both retry when a signal interrupts them, and nothing is kept
 * between calls.
 */
#include "devtools/bot/Channel.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace bot {

bool Channel::makePair(int& a, int& b) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return false;
    a = fds[0];
    b = fds[1];
    return true;
}

bool Channel::send(int socket, const void* data, size_t size, int fd) {
    iovec io{const_cast<void*>(data), size};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    // Aligned for cmsghdr because the header is written straight into these bytes; CMSG_SPACE
    // counts the padding too.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    if (fd >= 0) {
        std::memset(control, 0, sizeof control);
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    for (;;) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE; without it SIGPIPE could
        // end the process.
        ssize_t n = sendmsg(socket, &msg, MSG_NOSIGNAL);
        if (n >= 0) return static_cast<size_t>(n) == size;
        if (errno != EINTR) return false;
    }
}

long Channel::receive(int socket, void* buffer, size_t capacity, int* fd) {
    if (fd) *fd = -1;
    iovec io{buffer, capacity};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do n = recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return static_cast<long>(n);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            int got = -1;
            std::memcpy(&got, CMSG_DATA(c), sizeof got);
            // The descriptor is already open in this process, so one the caller did not ask for
            // must be closed or it leaks.
            if (fd) *fd = got;
            else close(got);
        }
    return static_cast<long>(n);
}

}  // namespace bot
