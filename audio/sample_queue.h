#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace hayakuchi {

// Samples waiting for the sound server, as the pieces they were queued in. Taking from it copies
// and moves a read position only: it neither allocates, frees nor moves what is queued, so the
// server's real-time thread may take while the rest is kept. Pieces already played are let go
// when the next piece comes or the queue is cleared. Not synchronised: the device that owns it
// locks around every call.
class SampleQueue {
public:
    // Made outside the owner's lock, so that copying a piece never holds up the taker.
    void push(std::vector<std::uint8_t> piece);
    // Copies what is queued to the front of `out`, as much as fits; returns how many bytes.
    std::size_t take(std::span<std::uint8_t> out);
    void clear();
    // Bytes queued and not yet taken.
    std::size_t size() const { return size_; }

private:
    std::deque<std::vector<std::uint8_t>> pieces_;
    std::size_t current_ = 0; // the piece being taken from
    std::size_t offset_ = 0;  // bytes of it already taken
    std::size_t size_ = 0;
};

} // namespace hayakuchi
