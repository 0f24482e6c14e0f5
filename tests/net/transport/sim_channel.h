#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <span>
#include <vector>

// A one-way datagram channel with a fault model: loss, duplication and reordering by random delays.
// Time is the caller's, in milliseconds, so runs are fast and repeat exactly for one seed.
class SimChannel {
 public:
  struct Faults {
    double loss = 0;
    double duplicate = 0;
    // Datagrams wait 1 ms plus up to this many ms; differing waits reorder them.
    int jitter = 0;
  };

  SimChannel(std::uint32_t seed, Faults faults) : random_(seed), faults_(faults) {}

  void Send(std::span<const std::uint8_t> datagram, std::uint64_t now) {
    ++sent_;
    if (Chance(faults_.loss)) return;
    const int copies = Chance(faults_.duplicate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      const std::uint64_t wait = 1 + (faults_.jitter > 0 ? random_() % (faults_.jitter + 1) : 0);
      inFlight_.push_back({now + wait, {datagram.begin(), datagram.end()}});
    }
  }

  // Hands every datagram due by `now` to `deliver`, in the order of their arrival times.
  void Deliver(std::uint64_t now, const std::function<void(std::vector<std::uint8_t>&)>& deliver) {
    std::stable_sort(inFlight_.begin(), inFlight_.end(),
                     [](const Flying& a, const Flying& b) { return a.due < b.due; });
    while (!inFlight_.empty() && inFlight_.front().due <= now) {
      std::vector<std::uint8_t> bytes = std::move(inFlight_.front().bytes);
      inFlight_.pop_front();
      deliver(bytes);
    }
  }

  int Sent() const { return sent_; }

 private:
  struct Flying {
    std::uint64_t due;
    std::vector<std::uint8_t> bytes;
  };

  bool Chance(double probability) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < probability;
  }

  std::mt19937 random_;
  Faults faults_;
  std::deque<Flying> inFlight_;
  int sent_ = 0;
};

// A clock that stands still until the test moves it.
struct FakeClock {
  std::uint64_t micros = 0;
  std::function<std::uint64_t()> Source() {
    return [this] { return micros; };
  }
  void AdvanceMilliseconds(std::uint64_t ms) { micros += ms * 1000; }
};
