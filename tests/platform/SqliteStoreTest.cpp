/*
 * Tests the database backend on real files: what survives a reopening, who may open a folder, what
 * happens to foreign or damaged content, and whether acknowledged writes outlive a killed process.
 * Test files are made with a plain SQLite connection or raw bytes and then opened through
 * SqliteStoreBackend::open(), which gives a store, or an error, along with a notice and the path
 * of a file it moved aside. A store holds its folder until it is destroyed, so the tests close one
 * before they open the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/store/SqliteStoreBackend.h"
#include "support/TempFolder.h"

using platform::SqliteStoreBackend;
using platform::StoredValue;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace fs = std::filesystem;

namespace {

// Drops the error text; the tests that use it only need to know whether the write was kept.
bool put(SqliteStoreBackend& s, const std::string& key, StoredValue v) {
  std::string error;
  return s.put(key, v, error);
}

// Runs SQL on a database file with a plain connection (making test files).
void sql(const std::string& path, const std::string& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Closed before returning, so the backend finds the file with no other connection on it.
  sqlite3_close(db);
}

// Keeps the permission bits alone, to compare with an octal mode such as 0600.
unsigned mode(const std::string& path) {
  return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
}

}  // namespace

TEST(SqliteStore, ValuesOfBothTypesSurviveReopeningInFilesOnlyTheOwnerCanRead) {
  TempFolder dir;
  {
    auto opened = SqliteStoreBackend::open(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.notice.empty());
    ASSERT_TRUE(put(*opened.store, "Coins", 1500));
    ASSERT_TRUE(put(*opened.store, "watchvideo", std::string("true")));
    // Checked while the store is open, because SQLite normally removes the -wal and -shm files
    // when the last connection closes.
    for (const char* f : {"progress.db", "progress.db-wal", "progress.db-shm", "trekmoor.lock"})
      EXPECT_EQ(mode(dir.file(f)), 0600u) << f;
  }
  auto reopened = SqliteStoreBackend::open(dir.path());
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->get("Coins"), StoredValue(1500));
  EXPECT_EQ(reopened.store->get("watchvideo"), StoredValue(std::string("true")));
}

TEST(SqliteStore, ASecondOpenOfTheSameFolderIsRefusedWhileTheFirstHoldsIt) {
  TempFolder dir;
  auto first = SqliteStoreBackend::open(dir.path());
  ASSERT_TRUE(first.store);
  auto second = SqliteStoreBackend::open(dir.path());
  EXPECT_FALSE(second.store);
  EXPECT_NE(second.error.find("another Trekmoor is already running with the saved progress in " + dir.path()),
            std::string::npos)
      << second.error;
  // Destroying the first store releases the folder, and the same open then succeeds.
  first.store.reset();
  EXPECT_TRUE(SqliteStoreBackend::open(dir.path()).store);
}

TEST(SqliteStore, ValuesOfOtherKindsInAHandEditedFileReadAsAbsentAndStayInTheFile) {
  TempFolder dir;
  std::string db = dir.file("progress.db");
  // The value column has no declared type, so SQLite keeps each value as it was given. 4294967296
  // is 2 to the power of 32 and does not fit an int32_t; the real and the blob are neither of the
  // two stored types.
  sql(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
          "INSERT INTO settings VALUES ('big', 4294967296), ('real', 2.5), ('blob', x'00ff'), ('Coins', 7);");
  {
    auto opened = SqliteStoreBackend::open(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.notice.empty());
    for (const char* key : {"big", "real", "blob"}) EXPECT_FALSE(opened.store->get(key)) << key;
    EXPECT_EQ(opened.store->get("Coins"), StoredValue(7));
  }
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(handle, "SELECT count(*) FROM settings", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  // All 4 rows are still there, so reading a value as absent did not delete it.
  EXPECT_EQ(sqlite3_column_int(s, 0), 4);
  sqlite3_finalize(s);
  sqlite3_close(handle);
}

TEST(SqliteStore, ADamagedFileIsMovedAsideUntouchedAndAFreshStoreTakesItsPlace) {
  struct Case {
    const char* what;
    std::function<void(const std::string& db)> damage;
    const char* reason;
  };
  // The reason is the part of the notice that tells the cases apart. The header case passes a
  // length of 18 because its text has a zero byte inside: 15 characters, that zero, one more byte
  // and the literal's closing zero.
  const Case cases[] = {
      {"garbage", [](const std::string& db) { writeFile(db, std::string(3000, '#')); }, "it is not a database"},
      {"header only", [](const std::string& db) { writeFile(db, std::string("SQLite format 3\0\x10", 18)); },
       "it is cut short"},
      {"truncated",
       [](const std::string& db) {
         std::string rows;
         for (int i = 0; i < 400; ++i)
           rows += "INSERT INTO settings VALUES ('key" + std::to_string(i) + "', '" + std::string(200, 'x') + "');";
         sql(db, "BEGIN; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;" + rows +
                     "COMMIT;");
         // The 400 rows hold some 80,000 characters, so half the file keeps a good header but
         // loses pages its table refers to.
         fs::resize_file(db, fs::file_size(db) / 2);
       },
       "malformed"},
      {"someone else's database", [](const std::string& db) { sql(db, "CREATE TABLE people (name TEXT);"); },
       "it holds no saved progress"},
      {"another settings table", [](const std::string& db) { sql(db, "CREATE TABLE settings (a, b, c);"); },
       "its settings table is not ours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    std::string db = dir.file("progress.db");
    c.damage(db);
    // Taken after the damage and before the open, as the bytes the moved file must still have.
    std::string before = readFile(db);

    auto opened = SqliteStoreBackend::open(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(readFile(opened.setAside), before);
    // The exact name can be expected because the stamp comes out the same on each run.
    EXPECT_EQ(opened.setAside, db + ".damaged-20261223-100000");
    EXPECT_NE(opened.notice.find(db + " could not be read"), std::string::npos) << opened.notice;
    EXPECT_NE(opened.notice.find(c.reason), std::string::npos) << opened.notice;
    EXPECT_NE(opened.notice.find("moved to " + opened.setAside), std::string::npos) << opened.notice;
    // This key was among the rows of the truncated file; the fresh store starts empty and takes
    // nothing over.
    EXPECT_FALSE(opened.store->get("key1"));
    ASSERT_TRUE(put(*opened.store, "Coins", 10));
    opened.store.reset();
    // Compared again after the new store was written and closed, which must not touch the old
    // file.
    EXPECT_EQ(readFile(db + ".damaged-20261223-100000"), before);
    EXPECT_EQ(SqliteStoreBackend::open(dir.path()).store->get("Coins"), StoredValue(10));
  }
}

TEST(SqliteStore, ASecondDamagedFileGetsANameOfItsOwnAndAnEmptyFileIsAFreshStore) {
  TempFolder dir;
  std::string db = dir.file("progress.db");
  for (const char* bytes : {"first bad file", "second bad file"}) {
    writeFile(db, bytes);
    // The opened store is a temporary and is gone at the end of this statement, so the next round
    // can write and open the file again.
    ASSERT_TRUE(SqliteStoreBackend::open(dir.path()).store);
  }
  EXPECT_EQ(readFile(db + ".damaged-20261223-100000"), "first bad file");
  // Both files get the same stamp, so the second needs the -2 to leave the first in place.
  EXPECT_EQ(readFile(db + ".damaged-20261223-100000-2"), "second bad file");

  TempFolder other;
  // A file of zero bytes counts as new and not as damaged, so there is no notice.
  writeFile(other.file("progress.db"), "");
  auto opened = SqliteStoreBackend::open(other.path());
  ASSERT_TRUE(opened.store);
  EXPECT_TRUE(opened.notice.empty());
}

// A child sets keys in a loop and acknowledges each returned set on a pipe;
// it is killed at random moments, often in the middle of a set or while it
// opens the store. After each kill every acknowledged value must be there
// (or a later value of the same key, whose set was under way).
TEST(SqliteStore, EveryAcknowledgedSetSurvivesAKillAtAnyMoment) {
  TempFolder dir;
  // A fixed seed repeats the chosen waits, though the exact moment of each kill still varies with
  // the machine.
  std::mt19937 random(20261223);
  std::map<std::string, long> acknowledged;  // key -> highest acknowledged set
  long next = 0, total = 0;
  for (int round = 0; round < 60; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      // The writer's standard output becomes the pipe, and its printed numbers are the
      // acknowledgements.
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::string first = std::to_string(next);
      execl(TREKMOOR_STORE_WRITER, TREKMOOR_STORE_WRITER, dir.path().c_str(), first.c_str(), nullptr);
      // Reached only if execl failed; the child then ends by itself, which the WIFSIGNALED check
      // reports.
      _exit(127);
    }
    // The parent must close its own writing end, or the reading loop after the kill would never
    // see the end of the pipe.
    close(fds[1]);
    FILE* acks = fdopen(fds[0], "r");
    // With 0 the kill may come before any set, while the store is still being opened.
    int waitFor = std::uniform_int_distribution<int>(0, 40)(random);
    long n = 0;
    std::vector<long> seen;
    while (static_cast<int>(seen.size()) < waitFor && fscanf(acks, "%ld", &n) == 1) seen.push_back(n);
    // Up to 3 milliseconds more, so that kills do not all fall right after an acknowledgement.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    kill(child, SIGKILL);
    while (fscanf(acks, "%ld", &n) == 1) seen.push_back(n);  // written before the kill: acknowledged too
    fclose(acks);
    int status = 0;
    // Waits until the child is really gone; before that it could still hold the folder.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    // The sets go round 40 keys: 3, 43 and 83 all land on "k3". Numbers come in rising order, so
    // the last one assigned is the highest.
    for (long s : seen) acknowledged["k" + std::to_string(s % 40)] = s;
    total += static_cast<long>(seen.size());
    // Goes on after the last acknowledged set. If 57 was the last, the next child starts at 58,
    // even if 58 had already been stored without an acknowledgement.
    if (!seen.empty()) next = seen.back() + 1;

    auto opened = SqliteStoreBackend::open(dir.path());
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_TRUE(opened.notice.empty()) << opened.notice;
    for (const auto& [key, last] : acknowledged) {
      auto v = opened.store->get(key);
      ASSERT_TRUE(v) << key << " lost in round " << round;
      // Some sets are stored as a number and others as text with one character in front, which
      // substr(1) takes off.
      long stored = std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v)
                                                         : std::stol(std::get<std::string>(*v).substr(1));
      // Odd sets must be text and even ones numbers, so the type has to survive the kill along
      // with the value.
      EXPECT_EQ(stored % 2 == 1, std::holds_alternative<std::string>(*v)) << key;
      // Not an exact match, since a later set may have been stored just before the kill cut off
      // its acknowledgement.
      EXPECT_GE(stored, last) << key << " went back in round " << round;
    }
  }
  // Guards against a run in which hardly any set was acknowledged and the checks above had little
  // to look at.
  EXPECT_GT(total, 100);
}
