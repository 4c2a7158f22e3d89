/*
 * A first-in, first-out byte queue: push appends whole pieces and frees used-up ones, while take
 * only advances a cursor across them.
 */
#include "audio/sample_queue.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace hayakuchi {

void SampleQueue::push(std::vector<std::uint8_t> piece) {
    if (piece.empty()) {
        return;
    }
    // offset_ is kept, since a partly read piece now becomes the first.
    pieces_.erase(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(current_));
    current_ = 0;
    size_ += piece.size();
    pieces_.push_back(std::move(piece));
}

std::size_t SampleQueue::take(std::span<std::uint8_t> out) {
    std::size_t taken = 0;
    while (taken < out.size() && current_ < pieces_.size()) {
        const auto& piece = pieces_[current_];
        // With pieces of 4 and 6 bytes, taking 7 copies 4, then 3, leaving current_ 1, offset_ 3
        // and size_ 3.
        const auto count = std::min(out.size() - taken, piece.size() - offset_);
        std::memcpy(out.data() + taken, piece.data() + offset_, count);
        taken += count;
        offset_ += count;
        if (offset_ == piece.size()) {
            ++current_;
            offset_ = 0;
        }
    }
    size_ -= taken;
    return taken;
}

void SampleQueue::clear() {
    pieces_.clear();
    current_ = 0;
    offset_ = 0;
    size_ = 0;
}

} // namespace hayakuchi
