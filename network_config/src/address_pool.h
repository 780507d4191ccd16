#pragma once

// Address records made in blocks. A read makes one record for every address
// line, and an allocation of its own for each, made and later freed one by
// one, costs more than the rest of the line's reading. The pool carves the
// records out of blocks of about a hundred instead; every record is a
// std::shared_ptr as any other (std::allocate_shared with the pool's
// allocator), and a block is freed with the last of its records, from
// whichever thread releases it. A record kept alone keeps its block.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "Linkplan/net_cfg.h"

namespace Linkplan::detail {

class AddressPool {
  public:
    AddressPool() = default;
    AddressPool(const AddressPool&) = delete;
    AddressPool& operator=(const AddressPool&) = delete;
    ~AddressPool() { Close(); }

    // A new record made from args, as std::make_shared<IPInfo>(args...).
    template <typename... Args>
    std::shared_ptr<IPInfo> Make(Args&&... args) {
        if (block_ == nullptr || kBlockBytes - block_->used < kSlotBound) Open();
        return std::allocate_shared<IPInfo>(Allocator<IPInfo>(block_), std::forward<Args>(args)...);
    }

  private:
    // Room for a record with its shared_ptr counts and the allocator they
    // keep; the allocator checks that the library's record fits it.
    static constexpr std::size_t kSlotBound = sizeof(IPInfo) + 8 * sizeof(void*);
    static constexpr std::size_t kBlockBytes = 16384 - 4 * sizeof(void*);
    // What the holds of a block start at while the pool hands out its
    // records: more than it ever holds, so that a record released meanwhile
    // cannot bring them to zero.
    static constexpr std::size_t kOpen = static_cast<std::size_t>(1) << (8 * sizeof(void*) - 2);

    struct Block {
        // The records made from it not yet released, plus kOpen while open.
        std::atomic<std::size_t> holds{kOpen};
        std::size_t made = 0;  // records handed out
        std::size_t used = 0;  // bytes handed out
        alignas(std::max_align_t) unsigned char bytes[kBlockBytes];
    };

    static void Release(Block* block, std::size_t count) noexcept {
        if (block->holds.fetch_sub(count, std::memory_order_acq_rel) == count) delete block;
    }

    template <typename T>
    class Allocator {
      public:
        using value_type = T;

        explicit Allocator(Block* block) noexcept : block_(block) {}
        template <typename U>
        explicit(false) Allocator(const Allocator<U>& other) noexcept : block_(other.block_) {}

        // Called by the pool's Make alone, which made room for one record.
        T* allocate(std::size_t n) {
            static_assert(sizeof(T) <= kSlotBound, "a record with its counts fits a slot");
            static_assert(alignof(T) <= alignof(std::max_align_t), "slots are aligned for it");
            constexpr std::size_t kStep = (sizeof(T) + alignof(std::max_align_t) - 1) /
                                          alignof(std::max_align_t) * alignof(std::max_align_t);
            if (n != 1 || kBlockBytes - block_->used < kStep) throw std::bad_alloc();
            T* at = reinterpret_cast<T*>(block_->bytes + block_->used);
            block_->used += kStep;
            ++block_->made;
            return at;
        }
        void deallocate(T*, std::size_t) noexcept { Release(block_, 1); }

        template <typename U>
        bool operator==(const Allocator<U>& other) const noexcept {
            return block_ == other.block_;
        }

      private:
        template <typename U>
        friend class Allocator;
        Block* block_;
    };

    void Open() {
        auto* next = new Block;
        Close();
        block_ = next;
    }

    // Gives up the pool's hold on the open block: from now on its records
    // alone keep it.
    void Close() noexcept {
        if (block_ == nullptr) return;
        Release(block_, kOpen - block_->made);
        block_ = nullptr;
    }

    Block* block_ = nullptr;
};

}  // namespace Linkplan::detail
