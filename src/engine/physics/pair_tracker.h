#pragma once
// Remembers which (trigger, other) pairs overlapped on the previous step, so that each step
// can be turned into enter, stay and exit events. Keys are creation sequences, which are
// never reused, so a pair of a destroyed collider can never be mistaken for a new one.
#include <map>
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
    auto [it, inserted] = pairs_.try_emplace(key, Entry{payload, step_});
    if (inserted) {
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
    for (auto it = pairs_.begin(); it != pairs_.end();) {
      if (it->second.lastStep != step_) {
        exits.push_back({ContactPhase::Exit, it->second.payload});
        it = pairs_.erase(it);
      } else {
        ++it;
      }
    }
    if (!exits.empty()) out.insert(out.begin() + static_cast<long>(stepStart), exits.begin(), exits.end());
  }
  // Ends every pair that involves `sequence` at once (a collider went away).
  void Drop(long sequence, std::vector<Change>* out) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
      if (it->first.first == sequence || it->first.second == sequence) {
        if (out) out->push_back({ContactPhase::Exit, it->second.payload});
        it = pairs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  size_t size() const { return pairs_.size(); }

 private:
  struct Entry {
    Payload payload;
    long lastStep = 0;
  };
  std::map<Key, Entry> pairs_;
  std::vector<Change> exits_;
  long step_ = 0;
};

}  // namespace engine
