#pragma once

// Interfaces by driver name, in list order. The reader's lines and the
// parameter step's pieces name interfaces by driver, and a scan of the list
// for each of them would make both quadratic. Open addressing over a table of
// indices into the entries, so that adding a name costs no allocation of its
// own. The names are views into the records' strDriver: the records must
// outlive the index and keep their names while it is used.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text_rules.h"

namespace Linkplan::detail {

template <typename Ref>  // EthInfo*, or std::shared_ptr<EthInfo>
class DriverIndex {
  public:
    struct Entry {
        std::string_view name;
        std::size_t hash = 0;
        Ref first{};            // null once every interface of the name is dropped
        std::vector<Ref> more;  // later interfaces of the same name, rare

        const Ref& last() const { return more.empty() ? first : more.back(); }
    };

    // Room for count names in all without growing again.
    void Reserve(std::size_t count) {
        if (count > entries_.capacity()) entries_.reserve(std::max(count, 2 * entries_.capacity()));
        if (2 * count > slots_.size()) Rehash(2 * count);
    }

    // Adds an interface after those of its name already held.
    void Add(std::string_view name, Ref eth) {
        if (2 * (entries_.size() + 1) > slots_.size()) Rehash(2 * (entries_.size() + 1));
        const std::size_t hash = Hash(name);
        std::size_t slot = hash & mask_;
        for (; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
            Entry& entry = entries_[slots_[slot]];
            if (entry.hash == hash && SameText(entry.name, name)) {
                if (entry.first == nullptr) {
                    entry.first = std::move(eth);
                } else {
                    entry.more.push_back(std::move(eth));
                }
                return;
            }
        }
        slots_[slot] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({name, hash, std::move(eth), {}});
    }

    // The interfaces of a name; null when there are none.
    const Entry* Find(std::string_view name) const {
        const std::size_t at = Lookup(name);
        return at != kNone && entries_[at].first != nullptr ? &entries_[at] : nullptr;
    }

    // Drops the first interface of a name.
    void DropFirst(std::string_view name) {
        const std::size_t at = Lookup(name);
        if (at == kNone) return;
        Entry& entry = entries_[at];
        if (entry.more.empty()) {
            entry.first = nullptr;
        } else {
            entry.first = std::move(entry.more.front());
            entry.more.erase(entry.more.begin());
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The entry of a name, or kNone.
    std::size_t Lookup(std::string_view name) const {
        if (entries_.empty()) return kNone;
        const std::size_t hash = Hash(name);
        for (std::size_t slot = hash & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
            const Entry& entry = entries_[slots_[slot]];
            if (entry.hash == hash && SameText(entry.name, name)) return slots_[slot];
        }
        return kNone;
    }

    // FNV-1a: driver names are a few bytes, for which the library's general
    // string hash costs several times as much.
    static std::size_t Hash(std::string_view name) {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (const char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    // A power of two of at least min slots, at most half of them used.
    void Rehash(std::size_t min) {
        std::size_t size = 16;
        while (size < min) size *= 2;
        slots_.assign(size, kEmpty);
        mask_ = size - 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = entries_[i].hash & mask_;
            while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
            slots_[slot] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

}  // namespace Linkplan::detail
