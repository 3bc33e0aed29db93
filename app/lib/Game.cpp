#include "app/lib/Game.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/lib/RefusalReason.hpp"
#include "content/BackKeyClose.hpp"
#include "content/CatArt.hpp"
#include "content/HubTemplates.hpp"
#include "content/LoadingScene.hpp"
#include "content/MainScene.hpp"
#include "content/QuitQuestion.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/SettingControl.hpp"
#include "platform/ad_mediation/SimulatedAdNetwork.hpp"
#include "platform/store/SimulatedStore.hpp"
#include "platform/analytics/AnalyticsTee.hpp"
#include "platform/analytics/FakeAnalytics.hpp"
#include "platform/analytics/FileAnalytics.hpp"
#include "platform/attribution/FileAttribution.hpp"
#include "platform/consent/DesktopConsent.hpp"
#include "platform/consent/SharedPreferences.hpp"
#include "platform/crash_report/DesktopCrashReport.hpp"
#include "platform/device/DesktopUrlOpener.hpp"
#include "platform/device/DeviceId.hpp"
#include "platform/device/FakeUrlOpener.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/NullAudioBackend.hpp"
#include "platform/localization/Localization.hpp"
#include "platform/localization/LocalizedText.hpp"
#include "platform/notifications/DesktopNotifications.hpp"
#include "platform/notifications/NotifySend.hpp"
#include "platform/prefs/DataFolder.hpp"
#include "platform/prefs/SaveBackups.hpp"
#include "platform/prefs/SaveTransfer.hpp"
#include "platform/prefs/SqlitePrefStore.hpp"
#include "platform/remote_config/FakeRemoteConfigService.hpp"
#include "platform/remote_config/HttpRemoteConfigService.hpp"

namespace zt {

std::unique_ptr<Game> Game::Create(GameOptions options, std::string* error, StartFailure* why) {
    if (why) *why = StartFailure::Other;
    std::unique_ptr<Game> g(new Game());
    g->dataDir_ = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    const std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    if (!LoadGameContent(contentDir, g->content_, error)) return nullptr;

    if (options.nowTicks) {
        auto stepped = std::make_unique<SteppedClock>(*options.nowTicks);
        g->stepped_ = stepped.get();
        g->clock_ = std::move(stepped);
    } else if (options.headless) {
        // Headless runs follow their frames, starting from the real time.
        auto stepped = std::make_unique<SteppedClock>(SystemClock().LocalTicks());
        g->stepped_ = stepped.get();
        g->clock_ = std::move(stepped);
    } else {
        g->clock_ = std::make_unique<SystemClock>();
    }

    // One developer log for the engine and every service wired to it.
    auto log = std::make_shared<Logger>();
    if (options.logSink) log->SetSink(options.logSink);

    if (options.store) {
        g->store_ = std::move(options.store);
    } else {
        if (!EnsureFolder(g->dataDir_, error)) {
            if (why) *why = StartFailure::SaveFolder;
            return nullptr;
        }
        const SaveBackups backups(g->dataDir_);
        SqlitePrefStore::Options storeOptions;
        const std::string stamp = SaveBackups::StampFromDateTime(FormatLocalDateTime(g->clock_->LocalTicks()));
        if (options.backup) {
            std::string backupError;
            storeOptions.backupPath = backups.NextPath(stamp, &backupError);
            if (storeOptions.backupPath.empty()) log->Error("no start-up backup: " + backupError);
            // Runs on the store's writer thread; a failure is logged and play goes on.
            storeOptions.onBackup = [log, backups, today = stamp.substr(0, 8)](bool ok, const std::string& message) {
                if (!ok) {
                    log->Error(message);
                    return;
                }
                log->Debug(message);  // every launch has one: developer detail
                backups.Prune(today);
            };
        }
        SqlitePrefStore::Failure failure = SqlitePrefStore::Failure::None;
        auto store = SqlitePrefStore::Open(backups.SavePath(), error, storeOptions, &failure);
        if (!store) {
            if (why) {
                *why = failure == SqlitePrefStore::Failure::InUse     ? StartFailure::SaveInUse
                       : failure == SqlitePrefStore::Failure::Refused ? StartFailure::UnreadableSave
                                                                      : StartFailure::SaveFolder;
            }
            if (failure == SqlitePrefStore::Failure::Damaged) {
                if (why) *why = StartFailure::DamagedSave;
                const std::string good = backups.NewestGood();
                if (error && !good.empty()) {
                    *error += " A good backup is " + good + ": start the game with --restore-backup to use it.";
                } else if (error) {
                    *error += " There is no backup of it.";
                }
            }
            return nullptr;
        }
        g->sqlStore_ = store.get();
        g->store_ = std::move(store);
    }
    log->SetShowDebug(Logger::DebugFromEnvironment());
    g->audio_ = std::make_unique<NullAudioBackend>();
    g->fileAnalytics_ = std::make_unique<FileAnalytics>(g->dataDir_ + "/analytics.jsonl", FileAnalytics::Clock{},
                                                        Logger::InfoFn(log));
    if (options.headless) {
        // A script reads the events back; the file keeps them, as a window's run does.
        g->fakeAnalytics_ = std::make_unique<FakeAnalytics>();
        g->analyticsTee_ = std::make_unique<AnalyticsTee>(*g->fakeAnalytics_, *g->fileAnalytics_);
        g->analytics_ = g->analyticsTee_.get();
    } else {
        g->analytics_ = g->fileAnalytics_.get();
    }
    g->localization_ = std::make_unique<Localization>(contentDir + "/terms.csv", g->dataDir_ + "/language.txt",
                                                      Logger::InfoFn(log));
    g->storeSettings_ = StoreSettings::FromEnvironment();
    if (options.headless) {
        auto fake = std::make_unique<FakeUrlOpener>();
        g->fakeUrlOpener_ = fake.get();
        g->urlOpener_ = std::move(fake);
    } else {
        g->urlOpener_ = std::make_unique<DesktopUrlOpener>();
    }

    g->engine_ = std::make_unique<Engine>(options.seed, log);
    Engine& e = *g->engine_;
    e.Provide<PrefStore>(g->store_.get());
    e.Provide<WallClock>(g->clock_.get());
    e.Provide<AudioBackend>(g->audio_.get());
    e.Provide<AnalyticsService>(g->analytics_);
    e.Provide<Localization>(g->localization_.get());
    e.Provide<UrlOpener>(g->urlOpener_.get());
    e.Provide<StoreSettings>(&g->storeSettings_);
    // Completions of the remote configuration come back through the main-thread queue.
    g->postTarget_->engine = &e;
    auto poster = [target = g->postTarget_](std::function<void()> fn) {
        std::lock_guard lock(target->mutex);
        if (target->engine) target->engine->Post(std::move(fn));
    };
    const char* url = std::getenv("ZOOMTAIL_REMOTE_CONFIG_URL");
    const bool haveUrl = url && *url;
    if (options.headless && !haveUrl) {
        // A script sets the parameters itself (`remote NAME VALUE`).
        auto fake = std::make_unique<FakeRemoteConfigService>(poster);
        // The fake reports fetch times on the game's own clock.
        fake->SetNowMs((g->clock_->LocalTicks() - kUnixEpochTicks) / 10'000);
        g->remoteConfig_ = std::move(fake);
    } else {
        HttpRemoteConfigOptions http;
        http.url = haveUrl ? url : "";  // unset: offline, every fetch fails as with no network
        if (const char* ca = std::getenv("ZOOMTAIL_REMOTE_CONFIG_CA_FILE"); ca && *ca) http.caFile = ca;
        // The game says once that it plays offline; why each fetch failed is developer detail.
        http.log = [log](bool isError, const std::string& line) {
            if (line.rfind("Remote config parameter ignored", 0) == 0)
                isError ? log->Error(line) : log->Info(line);
            else
                log->Debug(line);
        };
        g->remoteConfig_ = std::make_unique<HttpRemoteConfigService>(poster, std::move(http));
    }
    e.Provide<RemoteConfigService>(g->remoteConfig_.get());
    g->adSettings_ = AdSettings::FromEnvironment();
    g->sharedPrefs_ = std::make_unique<SharedPreferences>(g->dataDir_ + "/shared_prefs.txt");
    g->deviceId_ = std::make_unique<StoredDeviceId>(g->dataDir_);
    g->adNetwork_ = std::make_unique<SimulatedAdNetwork>(poster, static_cast<uint32_t>(options.seed));
    // Headless, nobody is there to close an interstitial once it may be closed.
    g->adNetwork_->SetAutoCloseInterstitials(options.headless);
    g->consent_ = std::make_unique<DesktopConsent>(*g->sharedPrefs_, poster);
    g->attribution_ = std::make_unique<FileAttribution>(g->dataDir_ + "/ad_revenue.csv");
    e.Provide<AdSettings>(&g->adSettings_);
    e.Provide<SharedPreferences>(g->sharedPrefs_.get());
    e.Provide<DeviceId>(g->deviceId_.get());
    e.Provide<AdMediationService>(g->adNetwork_.get());
    g->shopStore_ = std::make_unique<SimulatedStore>(poster);
    e.Provide<SimulatedStore>(g->shopStore_.get());
    e.Provide<ConsentService>(g->consent_.get());
    e.Provide<AttributionService>(g->attribution_.get());
    g->WireNotifications(log, options.headless);
    e.Provide<NotificationService>(g->notifications_.get());
    // Crash reports: the scene checks and starts the service; a report waiting from a crash is
    // named in the log by that check.
    DesktopCrashReportOptions crash;
    crash.reportsDir = g->dataDir_ + "/" + DesktopCrashReport::kFolderName;
    crash.version = ZT_VERSION;
    crash.log = [log](DesktopCrashReportOptions::Level level, const std::string& line) {
        if (level == DesktopCrashReportOptions::Level::Error) log->Error(line);
        else if (level == DesktopCrashReportOptions::Level::Info) log->Info(line);
        else log->Debug(line);
    };
    g->crashReport_ = std::make_unique<DesktopCrashReport>(poster, std::move(crash));
    e.Provide<CrashReporting>(g->crashReport_.get());
    PrefStore* store = g->store_.get();
    e.AddEndOfFrameHook([store] { store->EndFrame(); });
    const GameContent* content = &g->content_;
    g->development_ = {options.development, !options.dataDir.empty(), g->dataDir_};
    e.Provide<DevelopmentMode>(&g->development_);
    e.RegisterScene("MainScene", [content](Engine& eng) { BuildMainScene(eng, *content); });
    e.RegisterScene("LoadingScene", [content](Engine& eng) { BuildLoadingScene(eng, *content, false); });
    e.RegisterScene("DevelopmentScene", [content](Engine& eng) { BuildLoadingScene(eng, *content, true); });
    const char* first = !options.loadingScene ? "MainScene" : options.development ? "DevelopmentScene" : "LoadingScene";
    if (!e.LoadScene(first) || !e.SceneLoadFailure().empty()) {
        if (error) *error = e.SceneLoadFailure();
        return nullptr;
    }
    g->quitQuestion_ = MakeQuitQuestion(g->content_.layouts);
    g->saveNoticeTemplate_ = MakeSaveNotice(g->content_.layouts);
    g->PlaceSaveNotice();
    g->options_ = std::move(options);
    if (why) *why = StartFailure::None;
    return g;
}

Game::~Game() { Quit(); }

void Game::WireNotifications(const std::shared_ptr<Logger>& log, bool headless) {
    const auto logLine = [log](bool isError, const std::string& line) { isError ? log->Error(line) : log->Info(line); };
    notifications_ = std::make_unique<DesktopNotifications>(dataDir_ + "/notices.json", clock_->LocalTicks(), logLine);
    // A script's run shows nothing on the desktop of whoever runs it.
    const char* path = std::getenv("PATH");
    const std::string program = headless || !path ? "" : NotifySend::Find(path);
    if (!program.empty())
        notifySend_ = std::make_unique<NotifySend>(program, "Zoomtail", CatArt::DefaultArtDir() + "/icons", logLine);
    else if (!headless)
        log->Info("notifications: no notify-send on PATH; notices are kept but not shown");
    notifications_->SetShow([this, log](const ScheduledNotification& due) {
        log->Debug("notifications: \"" + due.channelId + "\" is due: " + due.notice.text);
        if (notifySend_) notifySend_->Show(due.notice.title, due.notice.text, due.notice.largeIcon);
    });
}

void Game::PlaceSaveNotice() {
    // It sits on the room's canvas, which the loading scene does not have.
    if (saveNotice_ || engine_->SceneName() != "MainScene") return;
    saveNotice_.emplace(*engine_, saveNoticeTemplate_);
    if (!loggedStoreError_.empty()) saveNotice_->Follow(loggedStoreError_);
}

void Game::SetAudioBackend(std::unique_ptr<AudioBackend> audio) {
    // The silent backend stands in until the device is open; what it was told carries over.
    if (auto* silent = dynamic_cast<NullAudioBackend*>(audio_.get())) {
        audio->SetMusicMuted(silent->MusicMuted());
        audio->SetEffectsMuted(silent->EffectsMuted());
        if (!silent->MusicClip().empty()) audio->PlayMusic(silent->MusicClip(), silent->MusicLooping());
    }
    audio_ = std::move(audio);
    engine_->Provide<AudioBackend>(audio_.get());
}

Game::EscapeAnswer Game::Escape() {
    Engine& e = *engine_;
    if (e.Modal()) return EscapeAnswer::Ignored;
    if (BackKeyClose::PressTopmost(e)) return QuitRequested() ? EscapeAnswer::Quit : EscapeAnswer::Closed;
    SceneObject* canvas = e.FindPath("Canvas");
    // The loading scene has nothing to close and nowhere to ask; it lasts two seconds, and the
    // window's close button still quits.
    if (!canvas) return EscapeAnswer::Ignored;
    e.Instantiate(quitQuestion_, *canvas);
    return EscapeAnswer::Asked;
}

bool Game::QuitRequested() { return engine_ && QuitQuestion::Requested(*engine_); }

namespace {
SettingControl* OpenSettings(Engine& e) {
    auto* hub = CanvasComponentList::myInstance(e);
    SceneObject* window = hub ? hub->currentSettingUI.Get() : nullptr;
    return window ? window->GetComponent<SettingControl>() : nullptr;
}

// The newest file a player may import: the latest changed *.json in exports/ (by name on a tie).
std::string NewestExport(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path best;
    fs::file_time_type bestTime{};
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        const fs::file_time_type t = fs::last_write_time(it->path(), ec);
        if (ec) continue;
        if (best.empty() || t > bestTime || (t == bestTime && it->path().filename() > best.filename())) {
            best = it->path();
            bestTime = t;
        }
    }
    return best.string();
}
// Shows an answer of the save buttons; with a reason, the file label is translated and follows
// language switches, otherwise it holds the file name as it is.
void ShowAnswer(SettingControl& settings, const std::string& term, const std::string& detail,
                const RefusalReason* reason) {
    settings.ShowSaveTransfer(term, reason ? "" : detail);
    Text* file = settings.transferFile.Get();
    if (!file) return;
    auto* loc = file->gameObject().GetComponent<LocalizedText>();
    if (!reason) {
        if (loc) loc->term.clear();
        return;
    }
    if (!loc) loc = file->gameObject().AddComponent<LocalizedText>();
    loc->term = reason->term;
    loc->args = reason->args;
    loc->Localize();
}
}  // namespace

std::string Game::ExportsFolder() const { return (std::filesystem::path(dataDir_) / "exports").string(); }

void Game::ShowSaveTransfer(const std::string& term, const std::string& detail) {
    if (!OpenSettings(*engine_)) {
        if (auto* hub = CanvasComponentList::myInstance(*engine_)) hub->OpenSetting(true);
    }
    if (SettingControl* s = OpenSettings(*engine_)) ShowAnswer(*s, term, detail, nullptr);
}

void Game::ShowImportRefusal(const SaveTransfer::Refusal& why) {
    if (!OpenSettings(*engine_)) {
        if (auto* hub = CanvasComponentList::myInstance(*engine_)) hub->OpenSetting(true);
    }
    const RefusalReason reason = ReasonFor(why);
    if (SettingControl* s = OpenSettings(*engine_)) ShowAnswer(*s, "SaveImportRefused", "", &reason);
}

void Game::AnswerSaveButtons() {
    // Every frame asks; the answer is apart, so the asking stays a few instructions.
    SettingControl* settings = OpenSettings(*engine_);
    if (!settings) return;
    const SettingControl::SaveAsk ask = settings->TakeSaveAsk();
    if (ask != SettingControl::SaveAsk::None) AnswerSaveAsk(*settings, static_cast<int>(ask));
}

void Game::AnswerSaveAsk(SettingControl& settingsWindow, int askValue) {
    SettingControl* settings = &settingsWindow;
    const auto ask = static_cast<SettingControl::SaveAsk>(askValue);
    namespace fs = std::filesystem;
    const fs::path folder = ExportsFolder();
    std::string error;
    if (ask == SettingControl::SaveAsk::Export) {
        // Only the real save can be read whole; a test's stand-in store has no file to copy.
        if (!sqlStore_) {
            ShowAnswer(*settings, "SaveExportFailed", "no save file in use", nullptr);
            return;
        }
        if (!EnsureFolder(folder.string(), &error)) {
            engine_->log().Error(error);
            ShowAnswer(*settings, "SaveExportFailed", "exports/", nullptr);
            return;
        }
        const std::string stamp = SaveBackups::StampFromDateTime(FormatLocalDateTime(clock_->LocalTicks()));
        std::string name = "save-" + stamp + ".json";
        std::error_code ec;
        // Two exports in one second keep both files.
        for (int n = 2; fs::exists(folder / name, ec); ++n) name = "save-" + stamp + "-" + std::to_string(n) + ".json";
        if (!SaveTransfer::WriteFile((folder / name).string(), SaveTransfer::ToJson(sqlStore_->Values()), &error)) {
            engine_->log().Error("the save could not be exported: " + error);
            ShowAnswer(*settings, "SaveExportFailed", name, nullptr);
            return;
        }
        engine_->log().Info("exported the save to " + (folder / name).string());
        ShowAnswer(*settings, "SaveExported", "exports/" + name, nullptr);
        return;
    }
    const std::string file = NewestExport(folder);
    if (file.empty()) {
        ShowAnswer(*settings, "SaveNoExport", "exports/", nullptr);
        return;
    }
    // The whole file is checked here, so a bad one changes nothing and says why at once.
    std::map<std::string, PrefValue> values;
    SaveTransfer::Refusal why;
    if (!SaveTransfer::ReadExport(file, &values, &why)) {
        engine_->log().Error(file + " was not imported: " + why.message);
        const RefusalReason reason = ReasonFor(why);
        ShowAnswer(*settings, "SaveImportRefused", "", &reason);
        return;
    }
    pendingImport_ = file;
}

bool Game::AwaitMainScene(std::string* error) {
    // The bar takes about two seconds; ten times that means the loading scene is stuck.
    constexpr int kMostFrames = 20 * 60;
    for (int i = 0; i < kMostFrames && engine_->SceneName() != "MainScene" && SceneLoadFailure().empty(); ++i) Step();
    std::string why = SceneLoadFailure();
    if (why.empty() && engine_->SceneName() != "MainScene") {
        why = "the loading scene did not load \"MainScene\"";
        engine_->log().Error(why);
    }
    if (error) *error = why;
    return why.empty();
}

void Game::Step(float dt) {
    // A stepped wall clock (headless, --now) stands still while loading: the time given is
    // the time the room opens, as scripts expect.
    const bool loading = engine_->SceneName() != "MainScene";
    engine_->Step(dt);
    adNetwork_->Advance(static_cast<double>(dt));
    if (!loading || !stepped_) clock_->Advance(dt);
    if (loading) PlaceSaveNotice();
    notifications_->Deliver(clock_->LocalTicks());
    if (notifySend_ && notifySend_->Running() > 0) notifySend_->Reap();
    AnswerSaveButtons();
    // A save that stops (or starts again) reaching the disk is worth a line in the log.
    std::string storeError = StoreError();
    if (storeError != loggedStoreError_) {
        if (storeError.empty()) {
            engine_->log().Info("the save reaches the disk again");
        } else {
            engine_->log().Error(storeError);
        }
        if (saveNotice_) saveNotice_->Follow(storeError);
        loggedStoreError_ = std::move(storeError);
    }
}

const DrawList& Game::Draw() {
    engine_->BuildDrawList(drawList_);
    return drawList_;
}

std::string Game::StoreError() const { return store_ ? store_->LastError() : std::string(); }

std::string Game::Quit() {
    if (quit_) return StoreError();
    quit_ = true;
    if (!engine_) return StoreError();  // never fully started
    if (GameMaster* gm = GameMaster::myInstance(*engine_)) gm->PayPendingLaps();
    {
        std::lock_guard lock(postTarget_->mutex);
        postTarget_->engine = nullptr;  // a fetch still running may finish now: its answer is dropped
    }
    if (crashReport_) crashReport_->Join();  // no thread outlives the game
    engine_.reset();  // scene teardown may still write
    notifySend_.reset();  // every notice shown has been handed over, no child is left
    if (analytics_) analytics_->Flush();
    std::string err;
    if (store_) {
        store_->Close();
        err = store_->LastError();
    }
    return err;
}

}  // namespace zt
