/*
 * Exercises the store against an in-memory keyring that can be told to fail, refuse adds or shadow
 * a row. The fixture gives each test a temporary defaults folder, a hand-moved clock and a log
 * capture, so tests check returned values together with the rows, rotation records and log lines
 * left behind. Rows are often planted directly in the keyring to stand for other writers. The last
 * test runs real threads on the real clock.
 */
#include "platform/KeychainStore.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/UUID.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/InMemorySecretStore.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view service = KeychainStore::service;

// Every value a test stores starts with "sk-", so that one search finds any
// that leaked into a log line or a file.
struct KeychainStoreTest : ::testing::Test {
  // The folder, keyring and clock come before the store because it is built from them: it refers
  // to the keyring, and its clock function reads the member through the captured this.
  vorlix::testing::TemporaryFolder folder;
  vorlix::testing::InMemorySecretStore keyring;
  // Time stands still unless a test advances it, so the presence lifetime can be tested to the
  // millisecond without sleeping.
  std::chrono::steady_clock::time_point clock{};
  KeychainStore store{keyring, folder.path(), [this] { return clock; }};
  vorlix::testing::LogCapture log;

  // Runs after each test, so every scenario also checks that no stored value reached the captured
  // log or a file below the folder.
  void TearDown() override {
    for (const std::string& line : log.lines()) EXPECT_THAT(line, ::testing::Not(HasSubstr("sk-")));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
      if (!entry.is_regular_file()) continue;
      EXPECT_THAT(vorlix::testing::readFile(entry.path()).value_or(""), ::testing::Not(HasSubstr("sk-")))
          << entry.path();
    }
  }

  // Reads the record through a separate DefaultsFile rather than through the store, so it shows
  // what was actually written. It expects any record present to hold text.
  std::optional<std::string> recordedSuffix(const std::string& base) const {
    const DefaultsFile::Members members = DefaultsFile(folder.path()).read();
    const auto found = members.find(std::string(KeychainStore::rotationKeyPrefix) + base);
    if (found == members.end()) return std::nullopt;
    return *found->second.get<std::string>();
  }

  // Plants a rotation record as if an earlier process had left it.
  void recordSuffix(const std::string& base, const std::string& suffix) const {
    (void)DefaultsFile(folder.path()).write({{std::string(KeychainStore::rotationKeyPrefix) + base, suffix}});
  }

  // Gives the messages in logged order, which the ElementsAre checks rely on, and checks the
  // category of each on the way.
  std::vector<std::string> messages() const {
    std::vector<std::string> messages;
    for (const auto& entry : log.entries()) {
      EXPECT_EQ(entry.category, "keychain");
      messages.push_back(entry.message);
    }
    return messages;
  }
};

TEST_F(KeychainStoreTest, ValuesAreStoredTrimmedAndABlankValueDeletes) {
  struct Case {
    std::string_view value;
    std::optional<std::string> stored;
  };
  // Trimming covers Unicode white space such as U+00A0 and U+2028 at the ends, while the inner
  // space of "sk-a b" stays. The last two values trim to nothing and so delete.
  const Case cases[] = {
      {" sk-key \n", "sk-key"},
      {"\tsk-a b\r\n", "sk-a b"},
      {"\u00a0sk-nbsp\u2028", "sk-nbsp"},
      {"  \n\t ", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& given : cases) {
    // Each round starts with a stored value, so that the blank cases have something to delete.
    ASSERT_TRUE(store.set("sk-before", "api-key"));
    EXPECT_TRUE(store.set(given.value, "api-key")) << given.value;
    EXPECT_EQ(keyring.stored(service, "api-key"), given.stored) << given.value;
    EXPECT_EQ(store.read("api-key"), given.stored) << "a deleted value is not served from the session cache";
    // The clock has not moved since the round before, so a presence answer cached there would
    // still be fresh; the right result shows that writes and deletions drop it.
    EXPECT_EQ(store.hasValue("api-key"), given.stored.has_value()) << "writes and deletions show at once";
  }
  // Ordinary writes and deletions log nothing; a line here would mean that a recovery path was
  // taken.
  EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(KeychainStoreTest, UnusableDataReadsAsNothingAndMarksTheAccountWhileMissingOnesStayUnmarked) {
  struct Case {
    std::string account;
    std::optional<std::string> bytes;
    bool unreadable;
  };
  // The byte 0xff cannot occur in UTF-8, and 0xe2 0x82 is the start of a three-byte sequence whose
  // last byte is missing.
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"empty", "", true},
      {"not-utf8", "sk-\xff\xfe", true},
      {"half-scalar", "sk-\xe2\x82", true},
  };
  for (const Case& given : cases) {
    if (given.bytes) {
      // Written straight to the keyring, since the store would trim the value, and would turn an
      // empty one into a deletion. This keyring's replace also creates a row that is not there
      // yet.
      ASSERT_TRUE(keyring.replace(service, given.account, *given.bytes));
    }
    EXPECT_EQ(store.read(given.account), std::nullopt) << given.account;
    EXPECT_EQ(store.isUnreadable(given.account), given.unreadable) << given.account;
    // Presence is about the row, not its content, so an unreadable item still counts as present.
    EXPECT_EQ(store.hasValue(given.account), given.bytes.has_value()) << given.account;
  }
  ASSERT_TRUE(store.set("sk-fixed", "empty"));
  EXPECT_FALSE(store.isUnreadable("empty")) << "a recorded write clears the mark";
  EXPECT_EQ(store.read("empty"), "sk-fixed");
}

TEST_F(KeychainStoreTest, ReadsAreNotTrimmed) {
  // Trimming belongs to the store's own writes; an item put there by others comes back byte for
  // byte.
  ASSERT_TRUE(keyring.replace(service, "other-app", " sk-spaced\n"));
  EXPECT_EQ(store.read("other-app"), " sk-spaced\n");
}

TEST_F(KeychainStoreTest, PresenceComesFromAProbeUnderFiveSecondsOld) {
  ASSERT_TRUE(keyring.replace(service, "api-key", "sk-one"));
  // This read caches presence at time 0, which the checks below measure from.
  ASSERT_EQ(store.read("api-key"), "sk-one");
  // Another process removes the item; this one goes on seeing it until the probe is stale.
  ASSERT_TRUE(keyring.removeAll(service, "api-key"));
  // Counted after the removal, so that any difference comes from hasValue alone.
  const std::size_t calls = keyring.callCount();
  clock += std::chrono::milliseconds(4999);
  EXPECT_TRUE(store.hasValue("api-key"));
  EXPECT_EQ(keyring.callCount(), calls) << "answered from the cache";
  // The age is now exactly 5000 ms, and the comparison is a strict less-than, so the cached answer
  // no longer holds.
  clock += std::chrono::milliseconds(1);
  EXPECT_FALSE(store.hasValue("api-key"));
  EXPECT_EQ(keyring.callCount(), calls + 1) << "probed again at 5 s";
  ASSERT_TRUE(keyring.replace(service, "api-key", "sk-two"));
  // The absent answer was stamped at 5 s. At 9 s it is 4 s old and still served although the item
  // is back; at 10 s it has expired and the new probe finds the item.
  clock += std::chrono::seconds(4);
  EXPECT_FALSE(store.hasValue("api-key")) << "an absent answer is cached too";
  clock += std::chrono::seconds(1);
  EXPECT_TRUE(store.hasValue("api-key"));
}

TEST_F(KeychainStoreTest, AnUpdateThatDoesNotReadBackIsPurgedAndAddedAgain) {
  ASSERT_TRUE(keyring.replace(service, "api-key", "sk-old"));
  // The shadow makes the updated row read back as "sk-stale", but the purge can remove it, so the
  // add that follows reads back correctly under the same name.
  keyring.shadow(service, "api-key", "sk-stale", /*removable=*/true);
  EXPECT_TRUE(store.set("sk-new", "api-key"));
  EXPECT_EQ(store.resolvedAccount("api-key"), "api-key");
  EXPECT_EQ(store.read("api-key"), "sk-new");
  EXPECT_EQ(recordedSuffix("api-key"), std::nullopt);
  // One mismatch and one recovery line, with no rotation message: the repair ended within the
  // first account.
  EXPECT_THAT(messages(),
              ElementsAre("Readback returned a different value than written for account api-key; a row we don't own "
                          "is shadowing this slot",
                          "SecItemUpdate succeeded but readback failed for account api-key; attempting delete-then-add "
                          "recovery"));
}

TEST_F(KeychainStoreTest, ARowThatNeverReadsBackMovesTheValueToARotatedAccount) {
  ASSERT_TRUE(keyring.replace(service, "api-key", "sk-old"));
  // This shadow survives the purge, so both the update and the add read back the foreign value and
  // only a new name can help.
  keyring.shadow(service, "api-key", "sk-foreign");
  EXPECT_TRUE(store.set("sk-new", "api-key"));
  const std::optional<std::string> suffix = recordedSuffix("api-key");
  ASSERT_TRUE(suffix);
  // A UUID in text form is 32 hex digits and 4 hyphens.
  EXPECT_EQ(suffix->size(), 36u);
  EXPECT_TRUE(UUID::fromString(*suffix)) << *suffix;
  // Parsing and printing the suffix must give the same text, which pins its spelling and not just
  // its validity.
  EXPECT_EQ(*suffix, UUID::fromString(*suffix)->string()) << "written as the platform writes an identifier";
  EXPECT_EQ(store.resolvedAccount("api-key"), "api-key." + *suffix);
  EXPECT_EQ(keyring.stored(service, "api-key." + *suffix), "sk-new");
  EXPECT_EQ(store.read(store.resolvedAccount("api-key")), "sk-new");
  const std::string shadowing =
      "Readback returned a different value than written for account api-key; a row we don't own is shadowing this "
      "slot";
  // The shadowing line appears twice because the update and the add are each read back once. The
  // rotation line comes last, after the rotated row has been confirmed.
  EXPECT_THAT(messages(),
              ElementsAre(shadowing,
                          "SecItemUpdate succeeded but readback failed for account api-key; attempting delete-then-add "
                          "recovery",
                          shadowing,
                          "SecItemAdd succeeded but readback mismatched (dataProtection nil) for account api-key",
                          "Rotated account api-key to suffix " + *suffix +
                              " because a stale row blocked the canonical account"));

  // The next write goes to the rotated account and stays there.
  EXPECT_TRUE(store.set("sk-newer", "api-key"));
  // The write starts from the recorded account, whose row is not shadowed, so no second suffix is
  // made.
  EXPECT_EQ(recordedSuffix("api-key"), suffix);
  EXPECT_EQ(store.read(store.resolvedAccount("api-key")), "sk-newer");
}

TEST_F(KeychainStoreTest, AFailedRotatedWriteLeavesTheRotationRecordAsItWas) {
  struct Case {
    std::optional<std::string> previous;
  };
  // The first round starts without a record and must end without one; the second starts from an
  // earlier suffix and must get exactly that one back.
  for (const Case& given : {Case{std::nullopt}, Case{"0C247A3E-6E5F-495A-93FC-E621E1F8C36C"}}) {
    if (given.previous) recordSuffix("openai-api-key", *given.previous);
    // No row exists yet, so the write goes straight to an add. The duplicateItem status permits a
    // rotation, and the add under the new name is refused too.
    keyring.failAddsWith(SecretStatus::duplicateItem);
    const auto stored = store.store("sk-key", "openai-api-key");
    EXPECT_EQ(stored, std::unexpected(SecretStatus::duplicateItem));
    EXPECT_EQ(recordedSuffix("openai-api-key"), given.previous);
    EXPECT_EQ(keyring.itemCount(), 0u);
    keyring.failAddsWith(0);
    // With adds allowed again, the value must land under the restored name: the bare base in the
    // first round, the base with its earlier suffix in the second.
    EXPECT_TRUE(store.set("sk-key", "openai-api-key"));
    EXPECT_EQ(keyring.stored(service, store.resolvedAccount("openai-api-key")), "sk-key");
    // Clears the row and the record, so the next round's count of zero items holds.
    store.deleteAccount("openai-api-key");
  }
}

TEST_F(KeychainStoreTest, AMissingOrRefusingKeyringFailsTheWriteWithoutRotating) {
  for (const std::int32_t status : {SecretStatus::notAvailable, SecretStatus::locked}) {
    keyring.failWith(status);
    // The probe fails first, then the add fails with the same status, and write returns it without
    // trying another name.
    EXPECT_EQ(store.store("sk-key", "api-key"), std::unexpected(status));
    EXPECT_FALSE(store.set("sk-key", "api-key"));
    keyring.failWith(0);
    EXPECT_EQ(keyring.itemCount(), 0u);
  }
  // Rotation records are all that the store writes to the defaults file, so even its existence
  // would betray a rotation.
  EXPECT_FALSE(std::filesystem::exists(DefaultsFile(folder.path()).path())) << "no rotation was recorded";
  EXPECT_THAT(messages(), ::testing::Contains("SecItemAdd failed (status -25291, dataProtection nil) for account "
                                              "api-key"));
}

TEST_F(KeychainStoreTest, AHardReadFailureServesTheValueWrittenInThisProcessOnlyWhenAllowed) {
  ASSERT_TRUE(store.set("sk-written", "api-key"));
  ASSERT_TRUE(keyring.replace(service, "elsewhere", "sk-elsewhere"));
  keyring.failWith(SecretStatus::notAvailable);
  // Entries before this point are skipped, so the indexes below count from the first failing read.
  const std::size_t before = log.entries().size();
  EXPECT_EQ(store.read("api-key", /*sessionCacheFallback=*/false), std::nullopt);
  // The failed read marks the account although a cached value exists, because the caller did not
  // allow the fallback.
  EXPECT_TRUE(store.isUnreadable("api-key"));
  EXPECT_EQ(store.read("api-key"), "sk-written");
  EXPECT_EQ(store.read("elsewhere"), std::nullopt) << "never read in this process";
  // The write cleared the cached presence and the failed reads did not renew it, so this has to
  // probe, fail and turn to the session cache.
  EXPECT_TRUE(store.hasValue("api-key")) << "presence falls back on the session cache";
  EXPECT_FALSE(store.hasValue("elsewhere"));
  const std::vector<vorlix::testing::LogEntry> all = log.entries();
  const std::vector<vorlix::testing::LogEntry> entries(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  // The read without fallback logs one line, the one served from the cache logs a failure and a
  // notice, and the read of "elsewhere" logs one. The presence checks add none.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].message, "SecItemCopyMatching failed (status -25291) for account api-key");
  EXPECT_EQ(entries[2].level, LogLevel::notice);
  EXPECT_EQ(entries[2].message, "Serving account api-key from the session cache after a hard keychain read failure");
  EXPECT_EQ(entries[3].message, "SecItemCopyMatching failed (status -25291) for account elsewhere");
}

TEST_F(KeychainStoreTest, DeletingARotatedBaseRemovesBothRowsAndTheRecordButNotOlderRotations) {
  for (const std::string account : {"api-key", "api-key.OLD", "api-key.NEW", "other"}) {
    ASSERT_TRUE(keyring.replace(service, account, "sk-" + account));
  }
  recordSuffix("api-key", "NEW");
  // Puts the rotated value in the session cache; without this, the last check would pass even if
  // the deletion forgot to clear it.
  ASSERT_EQ(store.read("api-key.NEW"), "sk-api-key.NEW");
  store.deleteAccount("api-key");
  EXPECT_EQ(keyring.stored(service, "api-key"), std::nullopt);
  EXPECT_EQ(keyring.stored(service, "api-key.NEW"), std::nullopt);
  // A deletion knows the base and the recorded suffix only, so a row left under an earlier suffix
  // stays.
  EXPECT_EQ(keyring.stored(service, "api-key.OLD"), "sk-api-key.OLD");
  EXPECT_EQ(keyring.stored(service, "other"), "sk-other");
  EXPECT_EQ(recordedSuffix("api-key"), std::nullopt);
  EXPECT_EQ(store.resolvedAccount("api-key"), "api-key");
  keyring.failWith(SecretStatus::notAvailable);
  EXPECT_EQ(store.read("api-key.NEW"), std::nullopt) << "the session cache forgot it";
}

TEST_F(KeychainStoreTest, OnlyANonEmptyTextSuffixRotates) {
  (void)DefaultsFile(folder.path())
      .write({{"VORLIX.KeychainStore.rotation.a", std::string()}, {"VORLIX.KeychainStore.rotation.b", 7}});
  // An empty text and the number 7 are both ignored as suffixes, so these bases resolve to
  // themselves.
  EXPECT_EQ(store.resolvedAccount("a"), "a");
  EXPECT_EQ(store.resolvedAccount("b"), "b");
  recordSuffix("c", "X");
  EXPECT_EQ(store.resolvedAccount("c"), "c.X");
  // Resolving a name that is already resolved looks for a record of "c.X", finds none and changes
  // nothing.
  EXPECT_EQ(store.resolvedAccount("c.X"), "c.X") << "the record is found by the base only";
}

// Eight threads set, read and delete their own accounts and three shared
// ones for a second. Every read gives nothing or a value written to that
// account; a thread's own writes succeed and read back at once. A write to a
// shared account may lose a race with a deletion, and may rotate.
TEST_F(KeychainStoreTest, ConcurrentCallersOnlyEverReadWrittenValues) {
  // A separate store with the default steady clock, because the fixture's clock stands still.
  KeychainStore threaded{keyring, folder.path()};
  constexpr int threads = 8;
  const std::vector<std::string> shared{"shared-0", "shared-1", "shared-2"};
  std::mutex written_lock;
  std::map<std::string, std::set<std::string>> written;
  // Called before the value is stored: another thread may read it before set returns, and must
  // find it listed by then.
  const auto noteWritten = [&](const std::string& account, const std::string& value) {
    const std::scoped_lock lock(written_lock);
    written[account].insert(value);
  };
  const auto wasWritten = [&](const std::string& account, const std::string& value) {
    const std::scoped_lock lock(written_lock);
    // Looking up an unknown account inserts an empty set, so this check changes the map and needs
    // the lock as much as the insertion does.
    return written[account].contains(value);
  };
  // Workers only count, and the expectations run on the main thread after the join.
  std::atomic<int> failures{0};
  std::atomic<long> reads{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::vector<std::thread> workers;
  for (int thread = 0; thread < threads; ++thread) {
    // The thread number is captured by value because the loop goes on changing it; the rest is
    // captured by reference and outlives the workers, which are joined below.
    workers.emplace_back([&, thread] {
      const std::string own = "own-" + std::to_string(thread);
      for (int step = 0; std::chrono::steady_clock::now() < deadline; ++step) {
        // Even steps use the thread's own account and odd ones a shared one: step 1 takes
        // shared-1, step 3 shared-0, step 5 shared-2. As 2 and 5 have no common factor, both kinds
        // go through all five operations every ten steps.
        const std::string& account = step % 2 == 0 ? own : shared[static_cast<std::size_t>(step) % shared.size()];
        const std::string value = "sk-" + std::to_string(thread) + "-" + std::to_string(step);
        switch (step % 5) {
          case 0:
          case 1:
          case 2: {
            noteWritten(account, value);
            const bool stored = threaded.set(value, account);
            // Read under the bare name, so an unexpected rotation of an own account counts as a
            // failure too. Shared accounts are exempt, since another thread may delete or
            // overwrite them at any moment.
            if (account == own && (!stored || threaded.read(own) != value)) ++failures;
            break;
          }
          case 3: {
            const std::optional<std::string> read = threaded.read(threaded.resolvedAccount(account));
            ++reads;
            // Nothing is an acceptable answer, because a deletion may come between resolving and
            // reading. A value must be one noted for this base, even when it was read from a
            // rotated account.
            if (read && !wasWritten(account, *read)) ++failures;
            (void)threaded.hasValue(account);
            break;
          }
          case 4: threaded.deleteAccount(account); break;
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(failures.load(), 0);
  // Keeps the test from passing without having read anything.
  EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace vorlix
