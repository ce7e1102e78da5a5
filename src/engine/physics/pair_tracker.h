#pragma once
// Remembers which (trigger, other) pairs overlapped on the previous step, so that each step
// can be turned into enter, stay and exit events. Keys are creation sequences, which are
// never reused, so a pair of a destroyed collider can never be mistaken for a new one.
//
// The pairs sit in a vector sorted by key, which keeps its capacity: pairs that come and go
// as cars drive through zones cost no allocation once the busiest step has been seen.
#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

enum class ContactPhase { Enter, Stay, Exit };

template <class Payload>
class PairTracker {
 public:
  using Key = std::pair<long, long>;
  struct Change {
    ContactPhase phase;
    Payload payload;
  };

  void BeginStep() { ++step_; }
  // Reports an overlap seen on this step.
  void Seen(Key key, const Payload& payload, std::vector<Change>& out) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Slot& slot, const Key& k) { return slot.first < k; });
    if (it == pairs_.end() || it->first != key) {
      pairs_.insert(it, Slot{key, Entry{payload, step_}});
      out.push_back({ContactPhase::Enter, payload});
    } else {
      it->second.lastStep = step_;
      out.push_back({ContactPhase::Stay, it->second.payload});
    }
  }
  // Pairs not seen on this step end, in key order. Their exits go before the enters and
  // stays of the step, which begin at `stepStart` in `out`.
  void EndStep(std::vector<Change>& out, size_t stepStart) {
    std::vector<Change>& exits = exits_;  // reused, so a quiet step allocates nothing
    exits.clear();
    RemoveIf([&](const Slot& slot) { return slot.second.lastStep != step_; }, &exits);
    if (!exits.empty()) out.insert(out.begin() + static_cast<long>(stepStart), exits.begin(), exits.end());
  }
  // Ends every pair that involves `sequence` at once (a collider went away).
  void Drop(long sequence, std::vector<Change>* out) {
    RemoveIf([&](const Slot& slot) { return slot.first.first == sequence || slot.first.second == sequence; }, out);
  }
  size_t size() const { return pairs_.size(); }
  void Reserve(size_t pairs) {
    pairs_.reserve(pairs);
    exits_.reserve(pairs);
  }

 private:
  // Removes the matching pairs in key order, each one's exit appended to `exits` if given.
  template <class Match>
  void RemoveIf(Match match, std::vector<Change>* exits) {
    size_t kept = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
      if (match(pairs_[i])) {
        if (exits) exits->push_back({ContactPhase::Exit, pairs_[i].second.payload});
      } else {
        if (kept != i) pairs_[kept] = pairs_[i];
        ++kept;
      }
    }
    pairs_.resize(kept);
  }

  struct Entry {
    Payload payload;
    long lastStep = 0;
  };
  using Slot = std::pair<Key, Entry>;
  std::vector<Slot> pairs_;  // sorted by key
  std::vector<Change> exits_;
  long step_ = 0;
};

}  // namespace engine
