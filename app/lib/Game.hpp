#pragma once
// One running game: the engine, the save store, the services and the main scene, shared by
// the desktop window and the headless driver.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/lib/SaveNotice.hpp"
#include "content/GameContent.hpp"
#include "core/DevelopmentMode.hpp"
#include "platform/ad_mediation/AdMediationService.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "platform/prefs/SaveTransfer.hpp"

namespace zt {

class AudioBackend;
class DesktopConsent;
class DesktopNotifications;
class NotifySend;
class DesktopCrashReport;
class FileAttribution;
class SharedPreferences;
class SimulatedAdNetwork;
class SimulatedStore;
class StoredDeviceId;
class AnalyticsService;
class AnalyticsTee;
class FakeAnalytics;
class FileAnalytics;
class FakeUrlOpener;
class Localization;
class Logger;
class RemoteConfigService;
class SettingControl;
class SqlitePrefStore;

struct GameOptions {
    std::string dataDir;              // empty: the default data folder
    std::string contentDir;           // empty: the default content folder
    uint64_t seed = 1;
    bool headless = false;
    std::optional<int64_t> nowTicks;  // set: the wall clock starts here and follows the frames
    std::unique_ptr<PrefStore> store; // set: used instead of opening the data folder's store (tests)
    bool backup = true;               // copy the save to backups/ at start (off for tools)
    bool loadingScene = false;        // start on the loading scene (the hosts); else on the room at once
    bool development = false;         // the development scene: fps read-out, currency fill (--data-dir only)
    LogSink logSink;                  // set: the developer log goes here, not to standard error (many games at once)
};

// Why a game could not start, where the player can do something about it.
enum class StartFailure {
    None,
    DamagedSave,     // ours but damaged, left untouched: a backup may bring it back
    SaveInUse,       // another running copy holds it
    UnreadableSave,  // not a save the game can read, left untouched
    SaveFolder,      // the data folder cannot hold a save
    Other,           // the game's own files (content) are missing or bad
};

class Game {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A damaged save is left as it is and the message names the newest good backup.
    static std::unique_ptr<Game> Create(GameOptions options, std::string* error, StartFailure* why = nullptr);
    ~Game();

    Engine& engine() { return *engine_; }
    PrefStore& prefs() { return *store_; }
    WallClock& clock() { return *clock_; }
    SteppedClock* steppedClock() { return stepped_; }
    AudioBackend& audio() { return *audio_; }
    FakeAnalytics* fakeAnalytics() { return fakeAnalytics_.get(); }  // headless runs only
    FakeUrlOpener* fakeUrlOpener() { return fakeUrlOpener_; }  // headless runs only
    Localization& localization() { return *localization_; }
    const std::string& dataDir() const { return dataDir_; }
    SimulatedAdNetwork& adNetwork() { return *adNetwork_; }
    SimulatedStore& shopStore() { return *shopStore_; }
    DesktopConsent& consent() { return *consent_; }
    DesktopNotifications& notifications() { return *notifications_; }
    DesktopCrashReport& crashReport() { return *crashReport_; }
    const GameOptions& options() const { return options_; }

    void Step(float dt = kFrame);
    // Plays the loading scene until "MainScene" is built (not yet started). False with the
    // reason when a scene could not be loaded or the loading scene never asked for the room.
    bool AwaitMainScene(std::string* error);
    // Why the last scene load failed; empty while every load worked.
    const std::string& SceneLoadFailure() const { return engine_->SceneLoadFailure(); }
    const DrawList& Draw();
    // Pays waiting laps, tears the scene down, flushes the services and commits the store.
    // Returns the store's last error, empty when everything reached the disk.
    std::string Quit();
    // The store's message for the player if writing fails (disk full, read-only).
    std::string StoreError() const;

    void SetAudioBackend(std::unique_ptr<AudioBackend> audio);

    // The settings window's import: a file checked whole, waiting for the host to restart the
    // session with it (the store cannot swap every key while it runs). Empty when none.
    const std::string& PendingImport() const { return pendingImport_; }
    // Opens the settings window (if it is not open) showing what an export or import did.
    void ShowSaveTransfer(const std::string& term, const std::string& detail);
    // The same for a refused import: the reason in the player's language, details filled in.
    void ShowImportRefusal(const SaveTransfer::Refusal& why);
    std::string ExportsFolder() const;

    // The back key (Escape): closes the topmost open window or panel; with none open it asks
    // "Quit?"; on that question it confirms. The host ends the game on Quit.
    // While a full-screen ad is on screen, or the loading scene, the back key does nothing (Ignored).
    enum class EscapeAnswer { Closed, Asked, Quit, Ignored };
    EscapeAnswer Escape();
    // The player confirmed the quit question (by its button or by Escape).
    bool QuitRequested();

private:
    Game() = default;
    GameOptions options_;
    std::string dataDir_;
    GameContent content_;
    std::unique_ptr<PrefStore> store_;
    SqlitePrefStore* sqlStore_ = nullptr;  // the same store when it is the data folder's save
    std::unique_ptr<WallClock> clock_;
    SteppedClock* stepped_ = nullptr;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<FileAnalytics> fileAnalytics_;
    std::unique_ptr<FakeAnalytics> fakeAnalytics_;
    std::unique_ptr<AnalyticsTee> analyticsTee_;
    AnalyticsService* analytics_ = nullptr;  // the one the engine sends to
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<UrlOpener> urlOpener_;
    FakeUrlOpener* fakeUrlOpener_ = nullptr;
    StoreSettings storeSettings_;
    // Services post completions from their own threads, possibly after Quit has removed the
    // engine: they reach it only through this guard, which Quit clears first.
    struct PostTarget {
        std::mutex mutex;
        Engine* engine = nullptr;
    };
    std::shared_ptr<PostTarget> postTarget_ = std::make_shared<PostTarget>();
    std::unique_ptr<RemoteConfigService> remoteConfig_;  // outlives the engine and the scene using it
    // The ad network and its neighbours outlive the engine too.
    AdSettings adSettings_;
    std::unique_ptr<SharedPreferences> sharedPrefs_;
    std::unique_ptr<StoredDeviceId> deviceId_;
    std::unique_ptr<SimulatedAdNetwork> adNetwork_;
    std::unique_ptr<SimulatedStore> shopStore_;
    std::unique_ptr<DesktopConsent> consent_;
    std::unique_ptr<FileAttribution> attribution_;
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<NotifySend> notifySend_;  // unset: due notices are only logged
    // Its handlers stay in place until the game object goes, so a crash at quit is reported too.
    std::unique_ptr<DesktopCrashReport> crashReport_;
    DevelopmentMode development_;
    std::unique_ptr<Engine> engine_;
    DrawList drawList_;
    std::string loggedStoreError_;
    Template quitQuestion_;
    Template saveNoticeTemplate_;
    std::optional<SaveNotice> saveNotice_;
    std::string pendingImport_;
    bool quit_ = false;

    void AnswerSaveButtons();
    void AnswerSaveAsk(SettingControl& settings, int ask);  // a SettingControl::SaveAsk other than None
    // The notification records of the data folder and, in the window, notify-send to show them.
    void WireNotifications(const std::shared_ptr<Logger>& log, bool headless);
    void PlaceSaveNotice();
};

}  // namespace zt
