// The queued store: writes committed on the writer thread in order, several
// per transaction, their transcript lines held until committed, and a
// failing disk told to the player without losing what was committed.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"
#include "platform/store/StoreWriter.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using platform::SettingsStore;
using platform::StoreChange;
using platform::StoredValue;
using testing_support::TempFolder;

namespace {

// A disk whose commits wait at a gate and can be made to fail. It keeps the
// batches it committed; reads see them (the store must not need it to).
class GatedDisk : public platform::StoreBackend {
 public:
  // Reads find nothing here, so a value a test gets back through SettingsStore cannot have come
  // from this disk.
  std::optional<StoredValue> get(const std::string&) override { return std::nullopt; }
  // Single writes are refused without a reason; what the tests expect in batches() can get there
  // through commit() alone.
  bool put(const std::string&, const StoredValue&, std::string&) override { return false; }
  bool erase(const std::string&, std::string&) override { return false; }
  // Counts itself in entered_ before it waits at the gate, so a test can tell that a commit is
  // under way. failing_ is looked at after the gate opens, which lets setFailing() still decide a
  // commit that is being held.
  bool commit(const std::vector<StoreChange>& changes, std::string& error) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // The wait gives up mutex_ while the gate is shut; otherwise setOpen() could not take the lock
    // to open it.
    changed_.wait(lock, [&] { return open_; });
    if (failing_) {
      error = "the disk is full";
      return false;
    }
    // A batch is filed by its keys, in the order given, and only on success; a refused batch
    // leaves no trace but the entered_ count.
    std::vector<std::string> keys;
    for (const StoreChange& c : changes) keys.push_back(c.key);
    batches_.push_back(keys);
    return true;
  }

  // commit() and awaitEntered() wait on the same condition variable, so all waiters are woken and
  // each checks its own condition.
  void setOpen(bool open) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = open;
    changed_.notify_all();
  }
  // Wakes no one, since no wait depends on failing_.
  void setFailing(bool failing) {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_ = failing;
  }
  // Waits until `n` commits have started.
  void awaitEntered(int n) {
    // entered_ counts attempts, failed ones included, and never goes down, so `n` is a total since
    // the disk was made.
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= n; });
  }
  // Hands out a copy taken under the lock, as the writer thread may still be adding batches.
  std::vector<std::vector<std::string>> batches() {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Open from the start, so a test that does not care about the gate never blocks on it.
  bool open_ = true;
  bool failing_ = false;
  int entered_ = 0;
  std::vector<std::vector<std::string>> batches_;
};

StoreChange change(const std::string& key, int32_t value) { return {key, StoredValue(value)}; }

}  // namespace

TEST(StoreWriter, ChangesMadeDuringACommitGoTogetherInTheNextInOrder) {
  GatedDisk disk;
  // The gate is shut before the first push, so that "a" is caught inside its commit and later
  // changes have to queue.
  disk.setOpen(false);
  // Declared after the disk and so destroyed before it; the writer still commits to the disk while
  // it closes.
  platform::StoreWriter writer(disk);
  EXPECT_EQ(writer.push(change("a", 1)), 1u);
  // Without this wait "b" could be queued before the writer takes up "a", and the two would share
  // a batch.
  disk.awaitEntered(1);
  for (const char* key : {"b", "c", "d"}) writer.push(change(key, 2));
  EXPECT_EQ(writer.committed(), 0u);
  disk.setOpen(true);
  writer.wait();
  // committed() counts changes, not batches: one from the first commit and three from the second
  // make 4.
  EXPECT_EQ(writer.committed(), 4u);
  EXPECT_EQ(disk.batches(), (std::vector<std::vector<std::string>>{{"a"}, {"b", "c", "d"}}));
}

TEST(StoreWriter, AFailedCommitKeepsItsChangesForTheNextAttemptAndSaysWhy) {
  GatedDisk disk;
  disk.setFailing(true);
  platform::StoreWriter writer(disk);
  writer.push(change("a", 1));
  writer.wait();  // returns on the failure: a full disk must not hang the game
  EXPECT_EQ(writer.committed(), 0u);
  std::vector<std::string> errors = writer.takeErrors();
  // The number of errors is left open, because the writer may have tried again before they are
  // taken.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "the disk is full");

  disk.setFailing(false);
  writer.push(change("b", 2));
  writer.wait();
  // Both changes count once: the failed attempt neither dropped "a" nor counted it.
  EXPECT_EQ(writer.committed(), 2u);
  // "a" went again first (alone when a retry came before "b", else with it).
  std::vector<std::string> order;
  // Joins the batches into one list, so the check is on the order of the keys and not on where one
  // batch ended.
  for (const auto& batch : disk.batches()) order.insert(order.end(), batch.begin(), batch.end());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

// No wait() is called here; leaving the inner block destroys the writer, and that alone has to
// bring "b" to the disk.
TEST(StoreWriter, ClosingCommitsWhatIsStillQueued) {
  GatedDisk disk;
  {
    disk.setOpen(false);
    platform::StoreWriter writer(disk);
    writer.push(change("a", 1));
    disk.awaitEntered(1);
    writer.push(change("b", 2));
    // Must come before the block ends: a commit held at a shut gate would keep the closing writer
    // waiting for good.
    disk.setOpen(true);
  }
  EXPECT_EQ(disk.batches(), (std::vector<std::vector<std::string>>{{"a"}, {"b"}}));
}

// Runs SettingsStore over a queued disk inside an engine whose transcript goes to a file.
// Comparing recorded(), which looks at the events in memory, with filed(), which looks at the
// file, shows which lines are still held back.
class QueuedStore : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine().transcript().openFile(dir_.file("transcript.jsonl")));
  }
  void TearDown() override {
    // The test's store is replaced while the engine is still up, since a store that closes may
    // have warnings to record. The listener goes after that.
    SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    SettingsStore::onFailure({});
    EngineTest::TearDown();
  }
  // The file's lines of `type`, without their stamps.
  std::vector<std::string> filed(const std::string& type) {
    std::vector<std::string> out;
    std::istringstream in(testing_support::readFile(dir_.file("transcript.jsonl")));
    for (std::string line; std::getline(in, line);) {
      // The match begins at the comma before "type", and at + 1 drops that comma, so the result
      // runs from "type" to the closing brace. A line ending in
      // ,"type":"store","key":"Coins","value":500} gives
      // "type":"store","key":"Coins","value":500}.
      size_t at = line.find(",\"type\":\"" + type + "\"");
      if (at != std::string::npos) out.push_back(line.substr(at + 1));
    }
    return out;
  }
  size_t recorded(const std::string& type) {
    size_t n = 0;
    for (const auto& e : engine().transcript().events()) n += e.type == type;
    return n;
  }
  TempFolder dir_;
};

TEST_F(QueuedStore, ASetIsReadAtOnceButReachesTheTranscriptFileOnlyWhenCommitted) {
  auto disk = std::make_unique<GatedDisk>();
  // Taken before the move, as the store owns the disk from then on; the reference holds until
  // another store is installed.
  GatedDisk& gate = *disk;
  gate.setOpen(false);
  SettingsStore::install(std::move(disk), SettingsStore::Writes::Queued);
  SettingsStore::setInt("Coins", 500);
  engine::Log::write("after the set");
  // The commit is still held and the disk answers every read with nothing, so 500 comes from the
  // store's own memory.
  EXPECT_EQ(SettingsStore::getInt("Coins"), 500);
  EXPECT_EQ(recorded("store"), 1u);  // the run's own order is kept at once
  // Polling with the gate shut must release neither the store line nor the log line written after
  // it.
  SettingsStore::poll();
  EXPECT_TRUE(filed("store").empty());
  EXPECT_TRUE(filed("log").empty());  // a later line never overtakes a held one

  gate.setOpen(true);
  SettingsStore::settle();
  EXPECT_EQ(filed("store"), (std::vector<std::string>{R"("type":"store","key":"Coins","value":500})"}));
  EXPECT_EQ(filed("log"), (std::vector<std::string>{R"("type":"log","text":"after the set"})"}));
}

TEST_F(QueuedStore, AFailingDiskIsToldToThePlayerOnceAndWhatItCouldNotKeepNeverReachesTheFile) {
  auto disk = std::make_unique<GatedDisk>();
  disk->setFailing(true);
  std::vector<std::string> told;
  SettingsStore::onFailure([&](const std::string& m) { told.push_back(m); });
  SettingsStore::install(std::move(disk), SettingsStore::Writes::Queued);
  SettingsStore::setInt("Coins", 500);
  SettingsStore::settle();
  SettingsStore::setInt("Coins", 600);
  SettingsStore::settle();
  EXPECT_EQ(SettingsStore::getInt("Coins"), 600);  // it holds while the game runs
  // Two failed writes, one message: the second failure is not told again.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("the disk is full"), std::string::npos) << told[0];

  // Replacing the store makes it give up what it still holds and report it, while `told` is alive.
  // The listener refers to that local, so this cannot be left to TearDown(). Both sets of "Coins"
  // count, hence 2 values.
  SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].find("2 saved values could not be written"), std::string::npos) << told[1];
  EXPECT_TRUE(filed("store").empty());
  EXPECT_EQ(filed("warning").size(), 2u);
}

namespace {

// The game's database, failing on demand in front of it: a disk that fills
// up and later frees again.
class FillingDisk : public platform::StoreBackend {
 public:
  explicit FillingDisk(std::unique_ptr<platform::SqliteStoreBackend> db) : db_(std::move(db)) {}
  std::optional<StoredValue> get(const std::string& key) override { return db_->get(key); }
  bool put(const std::string& key, const StoredValue& v, std::string& error) override { return db_->put(key, v, error); }
  bool erase(const std::string& key, std::string& error) override { return db_->erase(key, error); }
  bool commit(const std::vector<StoreChange>& changes, std::string& error) override {
    // Refuses the whole batch before the database sees it, so no part of it is written.
    if (full) {
      error = "the disk is full";
      return false;
    }
    return db_->commit(changes, error);
  }
  // Atomic because the test sets it while the writer thread may be reading it in commit().
  std::atomic<bool> full = false;

 private:
  std::unique_ptr<platform::SqliteStoreBackend> db_;
};

}  // namespace

TEST_F(QueuedStore, WhatWasCommittedBeforeTheDiskFilledIsKeptAndTheRestGoesOnceItFrees) {
  TempFolder data;
  auto disk = std::make_unique<FillingDisk>(platform::SqliteStoreBackend::open(data.path()).store);
  FillingDisk& fill = *disk;
  SettingsStore::install(std::move(disk), SettingsStore::Writes::Queued);
  SettingsStore::setInt("Coins", 500);
  SettingsStore::setString("watchvideo", "true");
  SettingsStore::settle();
  fill.full = true;
  SettingsStore::setInt("Coins", 600);
  SettingsStore::deleteKey("watchvideo");
  SettingsStore::settle();
  // The two lines are the sets made before the disk filled; the new "Coins" value and the delete
  // are held.
  EXPECT_EQ(filed("store").size(), 2u);
  fill.full = false;
  SettingsStore::setInt("VehicleSelected", 2);
  SettingsStore::settle();
  // The 2 lines from before, the 2 that were held and the new set make 5.
  EXPECT_EQ(filed("store").size(), 5u);
  // Closes the database first, because a folder that is still held by one store refuses a second
  // open.
  SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());

  auto reopened = platform::SqliteStoreBackend::open(data.path());
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->get("Coins"), StoredValue(600));
  EXPECT_FALSE(reopened.store->get("watchvideo"));
  EXPECT_EQ(reopened.store->get("VehicleSelected"), StoredValue(2));
}
