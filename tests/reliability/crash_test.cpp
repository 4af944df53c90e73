// A process writing the store is killed with SIGKILL at random moments, many inside a flush; the
// store must then open intact (never moved aside as broken) and hold every flushed write.
//
// GW_CRASH_KILLS sets the number of kills (default 30; `./dev soak` runs more).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/store/save_store.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;  // "k0".."k39": write n goes to k(n % kKeys)

// The child: each round writes "count" and one of the keys, every fifth round also removes one,
// flushes, and then reports the round on `out`. Never returns.
[[noreturn]] void write_forever(const fs::path& dir, int out) {
  OpenedStore opened = open_file_store(dir);
  SaveStore& store = *opened.store;
  for (int n = store.get("count") + 1;; ++n) {
    store.set("count", n);
    store.set("k" + std::to_string(n % kKeys), n);
    if (n % 5 == 0) store.remove("k" + std::to_string((n + 7) % kKeys));
    store.flush();
    if (!store.last_error().empty()) _exit(3);
    const std::string line = std::to_string(n) + "\n";
    if (write(out, line.data(), line.size()) < 0) _exit(4);
  }
}

// The value key `j` must hold after rounds 1..count: the last write to it, unless a later round
// removed it.
int expected(int count, int j) {
  int value = 0;
  for (int n = 1; n <= count; ++n) {
    if (n % kKeys == j) value = n;
    if (n % 5 == 0 && (n + 7) % kKeys == j) value = 0;
  }
  return value;
}

int kills() {
  const char* text = std::getenv("GW_CRASH_KILLS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 30;
}

TEST(CrashTest, AStoreKilledDuringWritesOpensIntactWithEveryFlushedWrite) {
  const fs::path dir = fs::temp_directory_path() / ("gw-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::mt19937 random(12345);
  int flushed = 0;  // the last round a child reported
  int killed_mid_run = 0;
  for (int round = 0; round < kills(); ++round) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      write_forever(dir, pipe_ends[1]);
    }
    close(pipe_ends[1]);
    // Let it write for 1 to 40 ms, reading what it reports meanwhile.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(1000 + random() % 39000);
    std::string reported;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{pipe_ends[0], POLLIN, 0};
      if (poll(&p, 1, 1) > 0) {
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        reported.append(buffer, static_cast<std::size_t>(got));
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
      reported.append(buffer, static_cast<std::size_t>(got));
    close(pipe_ends[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    if (const auto last = reported.rfind('\n', reported.size() - 2); !reported.empty()) {
      flushed = std::stoi(reported.substr(last == std::string::npos ? 0 : last + 1));
      ++killed_mid_run;
    }

    // Opened as the game would: intact, nothing moved aside, every reported round there.
    OpenedStore opened = open_file_store(dir);
    ASSERT_EQ(opened.warning, "") << "round " << round;
    const int count = opened.store->get("count");
    ASSERT_GE(count, flushed) << "a flushed write was lost in round " << round;
    // At most the round being written when the kill came is there beyond the reported ones.
    ASSERT_LE(count, flushed + 1) << "round " << round;
    for (int j = 0; j < kKeys; ++j)
      ASSERT_EQ(opened.store->get("k" + std::to_string(j)), expected(count, j))
          << "key k" << j << " after round " << count << ": a flush was half applied";
    flushed = count;
  }
  EXPECT_GT(killed_mid_run, 0) << "no writer got as far as a flush";
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gw
