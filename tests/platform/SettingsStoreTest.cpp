/*
 * Holds the settings store to one contract over three set-ups: in memory, in a database written at
 * once, and in a database written through the queue. StoreContract installs the backend its
 * parameter makes, and the tests then speak to SettingsStore alone, so they cannot tell which one
 * is beneath. DatabaseWrites repeats the set-up for the databases and also reopens the file.
 * StoreTranscript checks what a kept or refused write leaves in the engine's transcript.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStoreBackend.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using platform::SettingsStore;
using platform::StoredValue;
using testing_support::TempFolder;

namespace {

// Both backends keep the same contract; the database one is opened on a
// fresh folder.
struct Backend {
  const char* name;
  // Makes the backend anew for each test; the folder is ignored by the one in memory.
  std::function<std::unique_ptr<platform::StoreBackend>(const std::string& dir)> make;
  SettingsStore::Writes writes = SettingsStore::Writes::AtOnce;
};

// googletest finds this by its name and prints the set-up's name in place of raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

// The memory backend has to stay first: the Databases suite below takes everything from the second
// entry on.
const Backend kBackends[] = {
    {"memory", [](const std::string&) { return std::make_unique<platform::MemoryStoreBackend>(); }},
    {"sqlite", [](const std::string& dir) -> std::unique_ptr<platform::StoreBackend> {
       return platform::SqliteStoreBackend::open(dir).store;
     }},
    {"sqliteQueued", [](const std::string& dir) -> std::unique_ptr<platform::StoreBackend> {
       return platform::SqliteStoreBackend::open(dir).store;
     }, SettingsStore::Writes::Queued},
};

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    auto backend = GetParam().make(dir_.path());
    // Stops before install() when the database did not open, so no null backend is installed.
    ASSERT_TRUE(backend);
    SettingsStore::install(std::move(backend), GetParam().writes);
  }
  // Runs before dir_ is destroyed, so the database is let go while its folder still exists.
  void TearDown() override { SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>()); }
  TempFolder dir_;
};

}  // namespace

TEST_P(StoreContract, ReadsGiveTheStoredValueOnlyForItsOwnTypeAndTheDefaultOtherwise) {
  struct Case {
    const char* key;
    StoredValue stored;
    int32_t intRead;          // getInt(key, -7)
    std::string stringRead;   // getString(key, "none")
  };
  // Each row is read both ways, and the read of the wrong type must give its default, -7 or
  // "none". The empty text must come back as "" and 0 as 0, so neither may be taken for a missing
  // value.
  const Case cases[] = {
      {"Coins", 500, 500, "none"},
      {"watchvideo", std::string("true"), -7, "true"},
      {"digits", std::string("123"), -7, "123"},  // a number written as text stays text
      {"empty", std::string(""), -7, ""},
      {"lowest", INT32_MIN, INT32_MIN, "none"},
      {"highest", INT32_MAX, INT32_MAX, "none"},
      {"zero", 0, 0, "none"},
      {"quote's \"key\"; DROP TABLE settings", std::string("it's fine"), -7, "it's fine"},
      {"unicode", std::string("Stra\xc3\x9f" "e \xe2\x9c\x93"), -7, "Stra\xc3\x9f" "e \xe2\x9c\x93"},
  };
  for (const Case& c : cases) {
    // The type held in the row picks the setter.
    if (const int32_t* i = std::get_if<int32_t>(&c.stored)) SettingsStore::setInt(c.key, *i);
    else SettingsStore::setString(c.key, std::get<std::string>(c.stored));
  }
  // Read back in a second pass, after all the sets, so a key that overwrote another would show.
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsStore::getInt(c.key, -7), c.intRead) << c.key;
    EXPECT_EQ(SettingsStore::getString(c.key, "none"), c.stringRead) << c.key;
    EXPECT_TRUE(SettingsStore::hasKey(c.key)) << c.key;
  }
  EXPECT_EQ(SettingsStore::getInt("absent", 1), 1);
  EXPECT_EQ(SettingsStore::getString("absent", "x"), "x");
  EXPECT_FALSE(SettingsStore::hasKey("absent"));
}

TEST_P(StoreContract, ASetReplacesTheValueAndItsTypeAndADeleteRemovesBoth) {
  SettingsStore::setInt("watchvideo", 1);
  SettingsStore::setString("watchvideo", "false");
  // The earlier 1 must not come back once text has replaced it: the default 9 does.
  EXPECT_EQ(SettingsStore::getInt("watchvideo", 9), 9);
  EXPECT_EQ(SettingsStore::getString("watchvideo"), "false");
  SettingsStore::setInt("watchvideo", 4);
  EXPECT_EQ(SettingsStore::getInt("watchvideo"), 4);
  EXPECT_EQ(SettingsStore::getString("watchvideo", "none"), "none");
  SettingsStore::deleteKey("watchvideo");
  // peek() gives no value at all, where a read with a default could hide a leftover of the other
  // type.
  EXPECT_FALSE(SettingsStore::peek("watchvideo"));
  EXPECT_EQ(SettingsStore::getInt("watchvideo", 2), 2);
}

// The two ways of writing the database: at once and queued.
class DatabaseWrites : public StoreContract {};

TEST_P(DatabaseWrites, EverySetIsThereWhenTheDatabaseOpensAgain) {
  SettingsStore::setInt("Coins", 500);
  SettingsStore::setString("watchvideo", "true");
  SettingsStore::setInt("Coins", 600);
  SettingsStore::setInt("rateus", 1);
  SettingsStore::deleteKey("rateus");
  // Replacing the store brings queued writes to the file and lets go of the folder, which the open
  // below needs.
  SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());  // a clean quit
  auto reopened = platform::SqliteStoreBackend::open(dir_.path());
  ASSERT_TRUE(reopened.store) << reopened.error;
  // The later of the two sets wins, so order was kept on the way to the file.
  EXPECT_EQ(reopened.store->get("Coins"), StoredValue(600));
  EXPECT_EQ(reopened.store->get("watchvideo"), StoredValue(std::string("true")));
  EXPECT_FALSE(reopened.store->get("rateus"));
}

// The names become part of the test names, where googletest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });
// Starts at the second entry, since a store in memory leaves nothing to reopen.
INSTANTIATE_TEST_SUITE_P(Databases, DatabaseWrites, ::testing::ValuesIn(std::begin(kBackends) + 1, std::end(kBackends)),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A disk that refuses every write.
class FullDisk : public platform::StoreBackend {
 public:
  std::optional<StoredValue> get(const std::string&) override { return std::nullopt; }
  bool put(const std::string& key, const StoredValue&, std::string& error) override {
    error = "cannot keep \"" + key + "\": the disk is full";
    return false;
  }
  // Fails through put(), so a delete gives the same message; the 0 is just a filler value.
  bool erase(const std::string& key, std::string& error) override { return put(key, 0, error); }
};

}  // namespace

// Looks at the transcript's events in memory; no file is opened for it here.
class StoreTranscript : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // The store is swapped before the engine goes down, so a test's backend does not outlast its
    // engine.
    SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
    EngineTest::TearDown();
  }
  // Gives the fields of each matching event as JSON, without the type, in the order recorded.
  std::vector<std::string> recorded(const std::string& type) {
    std::vector<std::string> out;
    for (const auto& e : engine().transcript().events())
      if (e.type == type) out.push_back(engine::Value(e.fields).toJson());
    return out;
  }
};

TEST_F(StoreTranscript, EveryKeptSetIsRecordedWithItsKeyAndValue) {
  SettingsStore::install(std::make_unique<platform::MemoryStoreBackend>());
  SettingsStore::setInt("Coins", 500);
  SettingsStore::setString("watchvideo", "true");
  // A delete is recorded like a set, with null as its value.
  SettingsStore::deleteKey("Coins");
  EXPECT_EQ(recorded("store"), (std::vector<std::string>{R"({"key":"Coins","value":500})",
                                                         R"({"key":"watchvideo","value":"true"})",
                                                         R"({"key":"Coins","value":null})"}));
}

// A refused set must not look kept: the transcript gets one warning with the disk's reason and no
// store event.
TEST_F(StoreTranscript, ASetThatCouldNotBeKeptIsAWarningAndNotAStoreEvent) {
  SettingsStore::install(std::make_unique<FullDisk>());
  SettingsStore::setInt("Coins", 500);
  EXPECT_TRUE(recorded("store").empty());
  ASSERT_EQ(recorded("warning").size(), 1u);
  // The message is inside a JSON string, so its quotes appear with a backslash before them.
  EXPECT_NE(recorded("warning")[0].find("cannot keep \\\"Coins\\\": the disk is full"), std::string::npos);
}
