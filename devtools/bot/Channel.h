// The pipe between the level bot's search and one of its level processes: a Unix datagram-style
// socket pair (SOCK_SEQPACKET, so every message arrives whole) that can also carry a file
// descriptor, which is how a process that forks hands its child a channel of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bot {

class Channel {
public:
    // A connected pair; false when the system refuses.
    static bool makePair(int& a, int& b);
    // Sends one message, with `fd` attached when it is not -1. False on a broken channel.
    static bool send(int socket, const void* data, size_t size, int fd = -1);
    // Receives one message into `buffer` (at most `capacity` bytes); `fd` gets an attached
    // descriptor or -1. Returns the message size, 0 when the other end has gone, -1 on error.
    static long receive(int socket, void* buffer, size_t capacity, int* fd = nullptr);
};

}  // namespace bot
