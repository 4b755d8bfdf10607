#pragma once

// The one store of every agent chat: the index of all chats (one
// AgentSessionMeta each, in agent/index.json), one file per chat under
// agent/sessions, the open chat tabs and the global and per-project agent
// settings. It loads chats on demand and keeps a very small cache of
// decoded ones beside the chats their holders pin. Main thread only.
//
// A file that fails never stops the store and is never rewritten: an index
// that does not decode as a whole loses only its bad entries (an index
// with none left, or no list at all, is first copied under backups/), and a
// chat file that does not decode stays as it is while its load gives a
// sentence for the user.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "agent/model/AgentSession.h"
#include "agent/store/AgentSessionSearch.h"
#include "agent/store/ProjectAgentSettings.h"
#include "agent/store/ProjectSettingsFiles.h"
#include "agent/store/ProjectSettingsInheritance.h"
#include "base/AppError.h"
#include "base/AtomicWrite.h"
#include "base/CrossProcessFileLock.h"
#include "base/Date.h"
#include "base/Environment.h"
#include "base/MainQueue.h"
#include "base/Published.h"
#include "base/Signal.h"
#include "base/Task.h"
#include "base/UUID.h"
#include "platform/JSONFileStore.h"
#include "terminal/agents/AgentSessionIndex.h"

namespace vorlix {

class AgentMessageMetaStore;

class AgentSessionStore final : public AgentSessionIndex {
 public:
  using Clock = std::function<Date()>;

  struct SessionUpdate {
    UUID sessionId;
    // The agent manager's window whose save this was.
    std::optional<UUID> sourceWindowId;
  };
  struct SessionDeletion {
    UUID sessionId;
    std::optional<UUID> sourceWindowId;
  };
  struct MetaChange {
    AgentSessionMeta before;
    AgentSessionMeta after;

    // Onto a holder's own copy of the same chat: exactly the fields this
    // change altered, so that the holder's other local edits stay. The id,
    // the times, the message count and the queued prompts are never copied.
    void apply(AgentSessionMeta& meta) const;
  };
  using MetaEdit = std::function<void(AgentSessionMeta&)>;
  // Writes one whole file; the chat and index writes go through it.
  using FileWriter = JSONFileStoreBase::FileWriter;
  // The saved open chat tabs per project key; filled by the open-tabs file.
  struct OpenTabsFile {
    friend bool operator==(const OpenTabsFile&, const OpenTabsFile&) = default;
  };
  using ProjectSettingsFile = vorlix::ProjectSettingsFile;
  using LenientProjectSettingsFile = vorlix::LenientProjectSettingsFile;
  using RawProjectSettingsFile = vorlix::RawProjectSettingsFile;
  using SearchScope = AgentSessionSearchScope;
  using SearchResults = AgentSessionSearchResults;
  using DetachedResult = AgentSessionSearchDetachedResult;
  using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;
  // A chat file's bytes by the chat's id, for the content stage of a search.
  using ChatFileReader = std::function<std::optional<std::string>(const UUID&)>;
  // Why a chat did not load, in a sentence for the user.
  struct LoadFailure {
    std::string message;
  };

  static constexpr const char* deletedMessage = "This conversation was deleted.";
  static constexpr const char* folderUnavailableMessage = "The agent sessions folder isn't available.";
  static constexpr const char* unreadablePrefix = "This conversation's file couldn't be read: ";
  static constexpr const char* undecodablePrefix =
      "This conversation couldn't be opened — its file may be from a newer "
      "version of VORLIX, or damaged. The file was left untouched. (";
  // The results a fork gives the calls it copies still open.
  static constexpr const char* forkRunningReason =
      "Still running when this conversation was branched; its result belongs to the original conversation.";
  static constexpr const char* forkApprovalReason =
      "Awaiting approval when this conversation was branched; it can be approved in the original conversation.";
  // What begins the title of a chat nobody named.
  static constexpr std::string_view defaultTitlePrefix = "Chat ";

  // Made on first use, on the main thread, with the surroundings given to
  // `prepareShared` before that, else the process's own and the real clock.
  static AgentSessionStore& shared();
  // Every save of a chat within this window of its first is written once.
  static constexpr std::chrono::milliseconds writeWindow{500};
  static constexpr double indexLockTimeout = 1.0;
  static constexpr double projectSettingsLockTimeout = 1.0;
  // The key of the global settings among the project keys.
  static constexpr std::string_view globalSettingsKey = "global";
  // Before the first `shared()` only; aborts after it.
  static void prepareShared(Environment environment, Clock clock);
  static bool isSharedMade();

  // Reads the index and the other files of the data folder of
  // `environment` at once.
  explicit AgentSessionStore(Environment environment = Environment::process(), Clock clock = Date::now);
  AgentSessionStore(const AgentSessionStore&) = delete;
  AgentSessionStore& operator=(const AgentSessionStore&) = delete;
  ~AgentSessionStore() override;

  // The index in file order; entries the store adds go at the end.
  Published<std::vector<AgentSessionMeta>> metas;
  // Each project's settings as stored: optional fields it does not own are
  // absent, plain ones hold whatever its last update gave. Chat creation
  // reads them directly; everything else reads `projectSettings(id)`.
  // Assigning here or to the global settings records no change and saves
  // nothing.
  Published<std::map<UUID, ProjectAgentSettings>> storedProjectSettings;
  Published<ProjectAgentSettings> globalSettings;
  Signal<const SessionUpdate&> sessionDidUpdate;
  Signal<const SessionDeletion&> sessionDidDelete;
  Signal<const MetaChange&> sessionMetaDidChange;

  std::map<UUID, AgentSession> sessionCache;
  // The newest state of changed chats until their file is written; wins
  // over the cache and the file.
  std::map<UUID, AgentSession> pendingWrites;
  // The main-queue timer that ends the current write window, while one runs.
  std::optional<TimerId> writeDebounceTask;
  // Present only while at least one holder pins the chat.
  std::map<UUID, int> pinCounts;
  // This run's deletions, additions to and removals from the index.
  std::set<UUID> deletedIds;
  std::set<UUID> indexAddedIds;
  std::set<UUID> indexRemovedIds;
  // The latest access tick of each cached chat; may name chats no longer
  // cached until it is pruned.
  std::map<UUID, std::uint64_t> cacheAccess;
  std::uint64_t cacheClock = 0;
  OpenTabsFile openTabs;
  // The fields each project took over from the global settings; a project
  // with stored settings and no entry here keeps its whole record. Names
  // the table does not know stay and change nothing.
  std::map<UUID, ProjectSettingsInheritance::FieldNames> ownedFieldsByProject;
  // Project keys (and "global") changed or removed since the last save; a
  // key is never in both.
  std::set<std::string> changedProjectSettingsKeys;
  std::set<std::string> removedProjectSettingsKeys;
  // The keys agent/projects.json held at start that did not decode: this
  // process never overwrites them, so their changes stay in memory.
  std::set<std::string> undecodableProjectSettingsKeys;
  FileWriter writeFile = writeFileAtomically;
  // The marks of messages that deletions and imports drop; none: the
  // shared store's.
  AgentMessageMetaStore* messageMetaStore = nullptr;
  // How searches read chat files, off the main thread.
  FileReader searchFileReader = readChatFile;

  // The unarchived (or archived) entries of the project, none matching only
  // none, newest first; equal times keep their index order.
  std::vector<AgentSessionMeta> activeMetas(const std::optional<UUID>& projectId) const;
  std::vector<AgentSessionMeta> archivedMetas(const std::optional<UUID>& projectId) const;

  void pinSession(const UUID& id);
  void unpinSession(const UUID& id);
  // Caches the chat; beyond two chats the least recently used one that is
  // neither pinned nor this one leaves.
  void cacheSession(const AgentSession& session);

  // From the pending writes, the cache or the chat's file, the file's meta
  // giving way to an index entry at least as new. A failure changes
  // nothing, the file included.
  std::expected<AgentSession, LoadFailure> loadSession(const UUID& id);
  std::optional<AgentSession> sessionForID(const UUID& id);

  // agent/index.json, its folders made first.
  std::filesystem::path sessionIndexURL() const;
  // agent/sessions/<ID>.json; nothing when that folder cannot be had.
  std::optional<std::filesystem::path> sessionFileURL(const UUID& id) const;

  // One entry per id: a later duplicate replaces the kept one only when it
  // is strictly newer, and stands at its own place.
  static std::vector<AgentSessionMeta> dedupeMetas(std::vector<AgentSessionMeta> list);
  // "missing id at messages.[1]", "<reason> at <path>", or the error's own
  // text for one that is not a decoder's.
  static std::string describeDecodingError(const AppError& error);
  // A decoder's place ("/messages/1") as "messages.[1]"; "top level" for
  // the whole document.
  static std::string codingPathText(std::string_view pointer);

  // Stores the chat in the cache and the index at once, queues the index
  // write and announces the save; its file is written when the current
  // write window ends. The index keeps its own archived and stuck flags
  // unless `keepSessionFlags`; `updatedAt` becomes now unless
  // `keepUpdatedAt`.
  void saveSession(const AgentSession& session, std::optional<UUID> sourceWindowId = std::nullopt,
                   bool keepSessionFlags = false, bool keepUpdatedAt = false);
  // Edits the chat's index entry (which also gets a new `updatedAt`) and
  // writes a cached copy's file at once; an unknown id does nothing.
  void updateMeta(const UUID& id, const MetaEdit& change);
  // Saves each chat that is new or newer than its entry, as it stands;
  // how many were saved.
  int importSessions(const std::vector<AgentSession>& sessions);
  // The model a chat gets when neither the call nor any settings name one.
  static AgentModel builtInDefaultModel();
  // The scope of a new chat: without a project the global default, with
  // one the project's own (none when it has none), without that project
  // among the selected ones and with no panes.
  static std::optional<AgentSessionContextScope> contextScopeForNewChat(
      const std::optional<UUID>& projectId, const std::optional<AgentSessionContextScope>& projectDefault,
      const std::optional<AgentSessionContextScope>& globalDefault);
  // A new empty chat, saved: the model given, else the project's stored
  // default, else the global one, else the built-in one; the title given
  // as it is, else "Chat " and the time.
  AgentSession createSession(std::optional<UUID> projectId = std::nullopt,
                             std::optional<std::string> title = std::nullopt,
                             std::optional<AgentModel> model = std::nullopt,
                             std::optional<UUID> sourceWindowId = std::nullopt);
  // A new chat of the source's messages through `messageId`, its open calls
  // closed, titled "Fork of " and the source's title unless given, made
  // unique, and saved. Nothing, and no change, when the source does not
  // load or lacks the message.
  std::optional<AgentSession> forkSession(const UUID& sourceId, const UUID& messageId,
                                          std::optional<std::string> title = std::nullopt,
                                          std::optional<UUID> sourceWindowId = std::nullopt);
  // The title, else with " (2)" up to " (999)", else with four characters
  // of a new id, so that no index entry has it yet.
  std::string uniqueTitle(const std::string& title) const;
  // The title trimmed through `updateMeta`; a blank one does nothing.
  void renameSession(const UUID& id, std::string_view title);
  // The message ids the other chats of the chat's whole fork family hold:
  // from their pending writes, cache or file; one that cannot be read
  // holds none.
  std::set<UUID> forkFamilyMessageIds(const AgentSessionMeta& meta) const;
  // Drops the marks of the chat's messages no fork holds, the chat itself
  // from memory and the index, and every other store's share of it, and
  // queues the removal of its file; a load of it then fails as deleted
  // until it is saved again. One notice, loadable or not.
  void deleteSession(const UUID& id, std::optional<UUID> sourceWindowId = std::nullopt);
  // An outside agent's whole transcript saved as an external chat: the
  // key's chat updated in place (its stored messages kept over the part
  // that did not change, the marks of the others dropped unless a fork
  // holds them), else a new one. A chat without a key is always new.
  AgentSession importConversation(const std::optional<std::string>& externalId,
                                  const std::optional<std::string>& source, const std::optional<std::string>& title,
                                  const std::optional<UUID>& projectId, const AgentModel& model,
                                  const std::vector<AgentMessage>& messages);
  // Both also drop the project's agent settings, saving when it had any.
  void deleteSessionsOfProject(const UUID& projectId);
  // Every chat of the project loses its project.
  void detachSessionsFromProject(const UUID& projectId);
  bool hasSession(const UUID& id) const;
  // Queues the pending chat writes now; they are written once the queue
  // gets to them.
  void flushPendingWrites() override;
  // Returns once everything queued on the write queue before it has run.
  void waitForPendingWrites() override;
  // Queues one index write: merged with the file on disk under the index
  // lock, from copies of the index and this run's additions and removals.
  void scheduleIndexWrite();

  // The file's entries in its order, this process's newer copies in their
  // place and its new chats at the end; entries this version cannot read
  // stay as they are. Nothing when there is no list to merge into.
  static std::optional<std::string> mergeIndex(const std::optional<std::string>& bytes,
                                               const std::vector<AgentSessionMeta>& list,
                                               const std::set<UUID>& added, const std::set<UUID>& removed);

  // The effective settings: without a project the global ones; else the
  // global ones with the fields the project owns taken from its stored
  // record, its own approval rules and auto-approve (none while it has no
  // stored settings), or its whole record when it owns no set of fields.
  // Composed on every call.
  ProjectAgentSettings projectSettings(const std::optional<UUID>& projectId) const;
  // Replaces the global settings, or those of the value's project, and
  // saves at once. A project's update owns every field it changes against
  // the effective settings, and its approval rules once they change or are
  // not empty; owned fields never return to the global value.
  void updateProjectSettings(const ProjectAgentSettings& settings);
  // Whether the project had stored settings. Saves nothing.
  bool removeProjectSettings(const UUID& projectId);
  // Merges this run's changes into agent/projects.json on the write queue,
  // under the file's lock. A failed write puts its keys back for the next
  // save, unless a later save carries them already.
  void saveProjectSettings();

  // Saved approval rules. Tool names always compare in their canonical
  // form; the rules only say which one decides a call, never what follows.
  //
  // Whether `path` is `root` or lies below it; a root ending in "/" covers
  // only what is below it. Both must be absolute; exact and case-sensitive.
  static bool isPathWithin(std::string_view path, std::string_view root);
  // Of the rules that apply to the call, the first of the highest score
  // (two per character of its path prefix, one for a host), whether it
  // allows or denies; nothing when none applies.
  static std::optional<AgentApprovalRule> bestApprovalRule(const std::vector<AgentApprovalRule>& rules,
                                                           std::string_view tool,
                                                           const std::optional<std::string>& path,
                                                           const std::optional<std::string>& host);
  // The same over the scope's own rules: a project never sees the global
  // ones.
  std::optional<AgentApprovalRule> matchingApprovalRule(std::string_view tool, const std::optional<std::string>& path,
                                                        const std::optional<std::string>& host,
                                                        const std::optional<UUID>& projectId) const;
  // Appends the rule in place of those of its scope (tool, path prefix and
  // host) and saves, also when it replaced none.
  void saveApprovalRule(const AgentApprovalRule& rule, const std::optional<UUID>& projectId);
  // Drops every rule of the tool; saves only when there was one. How many
  // went.
  int clearApprovalRules(std::string_view tool, const std::optional<UUID>& projectId);
  // The path a call's rules are matched against: "~" and "~/" expanded
  // with the environment's home, a relative path put under an absolute
  // working directory, "." and ".." removed; a path that lies in the
  // working directory but leads out of it through a link becomes where it
  // really leads. Nothing without a path or a place to put it.
  static std::optional<std::string> resolveApprovalPath(const std::optional<std::string>& path,
                                                        const std::optional<std::string>& workingDirectory,
                                                        const Environment& environment = Environment::process());

  // agent/projects.json read strictly, else leniently; bytes that give
  // neither a global value nor a project are first copied under backups/.
  static std::optional<LenientProjectSettingsFile> readProjectSettingsFile(
      const JSONFileStore<ProjectSettingsFile>& store, const Environment& environment, Date now);
  // On the write queue: the write below, under the file's lock. False when
  // the merged bytes could not be written.
  static bool writeProjectSettingsLocked(const JSONFileStore<ProjectSettingsFile>& store,
                                         const CrossProcessFileLock& lock, const FileWriter& writeFile,
                                         const ProjectSettingsFile& file, const std::set<std::string>& keys,
                                         const std::set<std::string>& removed);
  static bool writeProjectSettingsFile(const JSONFileStore<ProjectSettingsFile>& store, const FileWriter& writeFile,
                                       const ProjectSettingsFile& file, const std::set<std::string>& keys,
                                       const std::set<std::string>& removed);
  // The file on disk with the `keys` entries taken from `file` (or dropped
  // where `file` has none) and the `removed` ones dropped; every other
  // entry stays as it was. The global settings are written when named or
  // when the file has none. Nothing when there is no object to merge into.
  static std::optional<std::string> mergeProjectSettingsWrite(const std::optional<std::string>& bytes,
                                                              const ProjectSettingsFile& file,
                                                              const std::set<std::string>& keys,
                                                              const std::set<std::string>& removed);

  std::vector<AgentSessionIndexEntry> index() const override;

  // The chats in scope whose title or contents contain the query, case
  // aside: the title matches of the index first, then, while fewer than
  // `limit`, the other chats' contents, their files read off the main
  // thread. Archived chats only with `includeArchived`. A blank query finds
  // nothing at once. Changes nothing of the store.
  Task<SearchResults> search(std::string query, SearchScope scope, int limit, bool includeArchived);
  // The content stage, on copies of the candidates (newest first) and of
  // the pending writes and the cache, which win over the files: the ids of
  // the chats that match, up to `remaining`, and how many could not be read.
  static DetachedResult searchSessionBodies(const std::vector<AgentSessionMeta>& candidates,
                                            const std::map<UUID, AgentSession>& pendingWrites,
                                            const std::map<UUID, AgentSession>& sessionCache,
                                            std::string_view preparedQuery, std::size_t remaining,
                                            const ChatFileReader& chatFile);
  // The summary, then each message's text and its calls' inputs and results.
  static bool sessionMatchesQuery(const AgentSession& session, std::string_view preparedQuery);

 private:
  void loadIndex();
  void loadProjectSettings();
  // Filled in with the files and the maintenance that they belong to.
  void loadOpenTabs() {}
  void recoverOrphanSessions() {}
  void importLegacyConversation() {}
  void startStaleSessionRemoval() {}

  std::vector<AgentSessionMeta> listed(const std::optional<UUID>& projectId, bool archived) const;
  void stampAccess(const UUID& id);
  // In index order.
  std::vector<UUID> sessionsOfProject(const UUID& projectId) const;
  void enqueueSessionWrite(const AgentSession& session);
  AgentMessageMetaStore& messageMarks() const;
  // The marks of `dropped` that no other chat of the family holds go.
  void forgetMarksOfDropped(const AgentSessionMeta& meta, std::vector<UUID> dropped);
  // Queues the file writes of every pending chat and empties the map.
  void drainPendingWrites();
  // Where the chat's file goes, whether or not its folder could be made.
  std::filesystem::path sessionFilePath(const UUID& id) const;

  // What the save hands its writer: the settings, with only the owned
  // names of projects that have stored settings.
  ProjectSettingsFile projectSettingsSnapshot() const;
  // Drops the project's settings and saves when it had any.
  void forgetProjectSettings(const UUID& projectId);
  // After save number `save` failed to write: its keys go back into the
  // sets where no later save took them and no newer change contradicts.
  void restoreUnwrittenProjectSettings(const std::set<std::string>& keys, const std::set<std::string>& removed,
                                       std::uint64_t save);

  Environment environment_;
  Clock clock_;
  JSONFileStore<std::vector<AgentSessionMeta>> index_store_;
  JSONFileStore<ProjectSettingsFile> project_settings_store_;
  CrossProcessFileLock project_settings_lock_;
  std::uint64_t project_settings_saves_ = 0;
  // The number of the last save that carried each key.
  std::map<std::string, std::uint64_t> project_settings_carried_;
  // Seen by the write queue's failure reports, which reach the store only
  // while it lives.
  std::shared_ptr<AgentSessionStore*> alive_ = std::make_shared<AgentSessionStore*>(this);
};

}  // namespace vorlix
