#include "app/lib/DesktopLoop.hpp"

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/lib/SaveCommands.hpp"
#include "app/lib/SaveProblemSession.hpp"
#include "platform/engine/Log.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace zt {

namespace {
// The save-problem dialog in the window until the player answers. True when the backup was
// put in place and the game may start again; false on Quit or a closed window.
bool AskAboutTheSave(SdlWindow& window, SaveProblemSession& session) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    for (;;) {
        for (const WindowEvent& ev : window.PollEvents()) {
            Input& in = session.engine().input();
            switch (ev.type) {
                case WindowEvent::Type::Quit: return false;
                case WindowEvent::Type::PointerDown: in.PointerDown(ev.pos); break;
                case WindowEvent::Type::PointerUp: in.PointerUp(ev.pos); break;
                case WindowEvent::Type::KeyDown:
                    if (ev.key == Key::Escape && !ev.repeat) session.Escape();
                    break;
                default: break;
            }
        }
        const auto now = Clock::now();
        session.Step(std::min(0.1f, std::chrono::duration<float>(now - last).count()));
        last = now;
        switch (session.TakeAnswer()) {
            case SaveProblemDialog::Answer::Quit: return false;
            case SaveProblemDialog::Answer::Restore: {
                std::string message;
                const bool ok = session.Restore(&message);
                std::fprintf(ok ? stdout : stderr, "zoomtail: %s\n", message.c_str());
                if (ok) return true;
                break;  // the dialog now says so and offers Quit
            }
            case SaveProblemDialog::Answer::None: break;
        }
        if (window.Visible()) window.Present(session.Draw());
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window.RefreshRate()));
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
}
}  // namespace

int RunDesktop(GameOptions options) {
    using Clock = std::chrono::steady_clock;
    auto started = Clock::now();
    std::string error;
    auto window = SdlWindow::Create(&error);
    if (!window) {
        std::fprintf(stderr,
                     "zoomtail: cannot open a window: %s\n"
                     "zoomtail: with no display, run the game headless: zoomtail --headless (see --help)\n",
                     error.c_str());
        return 2;
    }
    // Fresh options for a second session of this window (the settings window's import).
    const auto again = [base = GameOptions{options.dataDir, options.contentDir, options.seed, options.headless,
                                           options.nowTicks, nullptr, options.backup, true, options.development}]() {
        return GameOptions{base.dataDir, base.contentDir, base.seed,    base.headless,
                           base.nowTicks, nullptr,         base.backup, true, base.development};
    };
    StartFailure why = StartFailure::None;
    const std::string askDataDir = options.dataDir, askContentDir = options.contentDir;
    auto game = Game::Create(std::move(options), &error, &why);
    if (!game) {
        std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
        // The player may not be looking at a terminal: the window says it too, and a damaged
        // save offers its newest good backup.
        std::string dialogError;
        auto session = SaveProblemSession::Create(askDataDir, askContentDir, why, &dialogError);
        if (!session) {
            if (!dialogError.empty()) std::fprintf(stderr, "zoomtail: %s\n", dialogError.c_str());
            return 1;
        }
        if (!AskAboutTheSave(*window, *session)) return 1;
        session.reset();
        started = Clock::now();  // the start-up figures are the game's, not the player's reading time
        game = Game::Create(again(), &error);
        if (!game) {
            std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
            return 1;
        }
    }

    auto last = Clock::now();
    auto next = last;
    bool running = true;
    bool firstFrame = true;
    std::string shownStoreError;
    // The window benchmark reads these lines to count the frames that reached the screen.
    const bool frameStats = std::getenv("ZOOMTAIL_FRAME_STATS") != nullptr;
    std::uint64_t framesShown = 0;
    auto nextStats = started;
    while (running) {
        for (const WindowEvent& ev : window->PollEvents()) {
            Input& in = game->engine().input();
            switch (ev.type) {
                case WindowEvent::Type::Quit: running = false; break;
                case WindowEvent::Type::PointerDown: in.PointerDown(ev.pos); break;
                case WindowEvent::Type::PointerUp: in.PointerUp(ev.pos); break;
                case WindowEvent::Type::KeyDown:
                    if (!ev.repeat) in.SetKey(ev.key, true);
                    // Escape is the phone's back key: it closes what is open, then asks.
                    if (ev.key == Key::Escape && !ev.repeat && game->Escape() == Game::EscapeAnswer::Quit)
                        running = false;
                    break;
                case WindowEvent::Type::KeyUp: in.SetKey(ev.key, false); break;
                default: break;
            }
        }
        const auto now = Clock::now();
        // A stall (window dragged, machine asleep) counts as one long frame at most.
        const float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        {
            // The screen the game fits its resolution to: the window's pixels (0 while minimised).
            DisplaySettings& display = game->engine().display();
            int w = 0, h = 0;
            if (!window->Visible() || SDL_GetRendererOutputSize(window->RendererHandle(), &w, &h) != 0) w = h = 0;
            display.screenWidth = w;
            display.screenHeight = h;
        }
        game->Step(dt);
        if (!game->SceneLoadFailure().empty()) {
            std::fprintf(stderr, "zoomtail: %s\n", game->SceneLoadFailure().c_str());
            game->Quit();
            return 1;
        }
        if (game->QuitRequested()) running = false;
        if (running && !game->PendingImport().empty()) {
            // The save is replaced between two sessions: the store cannot swap every key while it runs.
            const std::string file = game->PendingImport();
            const std::string dataDir = game->dataDir();
            const std::string quitError = game->Quit();
            game.reset();
            std::string message;
            SaveTransfer::Refusal refusal;
            refusal.kind = SaveTransfer::Fault::NotSaved;
            const bool imported = quitError.empty() && ImportSaveFile(dataDir, file, &message, &refusal);
            if (!quitError.empty()) message = "nothing was imported: progress may not be saved: " + quitError;
            std::fprintf(imported ? stdout : stderr, "zoomtail: %s\n", message.c_str());
            game = Game::Create(again(), &error);
            if (!game) {
                std::fprintf(stderr, "zoomtail: %s\n", error.c_str());
                return 1;
            }
            if (imported)
                game->ShowSaveTransfer("SaveImported", "exports/" + std::filesystem::path(file).filename().string());
            else
                game->ShowImportRefusal(refusal);
            if (auto audio = SdlAudio::Create(&error)) game->SetAudioBackend(std::move(audio));
            shownStoreError.clear();
            continue;
        }
        // A minimised or hidden window draws nothing; the game goes on as before.
        if (window->Visible()) {
            window->Present(game->Draw());
            ++framesShown;
        }
        if (frameStats && Clock::now() >= nextStats) {
            nextStats += std::chrono::seconds(1);
            const SdlRenderer::FrameStats& st = window->Painter().LastFrame();
            std::fprintf(stderr,
                         "zoomtail: frames shown %llu at %.3f s (last frame: %d commands drawn, %d geometry calls, "
                         "%d layers copied, %d built)\n",
                         static_cast<unsigned long long>(framesShown),
                         std::chrono::duration<double>(Clock::now() - started).count(), st.commandsDrawn,
                         st.geometryCalls, st.layersCopied, st.layersBuilt);
        }
        if (firstFrame) {
            firstFrame = false;
            game->engine().log().Info("first frame after " +
                std::to_string(std::chrono::duration<double, std::milli>(Clock::now() - started).count()) + " ms");
            // Opening the sound device can take a while; the room shows first.
            if (auto audio = SdlAudio::Create(&error))
                game->SetAudioBackend(std::move(audio));
            else
                game->engine().log().Info("no sound: " + error);
        }
        const std::string storeError = game->StoreError();
        if (!storeError.empty() && storeError != shownStoreError) {
            std::fprintf(stderr, "zoomtail: %s\n", storeError.c_str());
            shownStoreError = storeError;
        }
        // Vertical sync is off: pace to the game's frame-rate target, else the display's refresh.
        const int target = game->engine().display().targetFrameRate;
        const double rate = target > 0 ? static_cast<double>(target) : window->RefreshRate();
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
    const std::string err = game->Quit();
    if (!err.empty()) {
        std::fprintf(stderr, "zoomtail: progress may not be saved: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace zt
