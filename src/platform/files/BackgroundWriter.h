#pragma once
// Writes and removes small files on a thread of its own, so the frame never
// waits for the disk. Each file is written beside its place and then moved
// over it, so a reader sees the old file or the new one, never half of one.
// Jobs run in the order given. Faults are kept for the main thread to report
// (takeFaults), since the log is the main thread's.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class BackgroundWriter {
 public:
  BackgroundWriter();
  ~BackgroundWriter();  // finishes every job given
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void write(std::string path, std::string bytes);
  void remove(std::string path);
  // Waits until every job given so far is done.
  void flush();
  std::vector<std::string> takeFaults();

 private:
  struct Job {
    std::string path, bytes;
    bool remove = false;
  };
  void run();
  void perform(const Job& job);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::string> faults_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
