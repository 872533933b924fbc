// --print-saves, --save-journal and the kill switch of saves.
#include "app/SaveTools.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveJournal.h"
#include "storage/PlayerProgressRepository.h"
#include "storage/ProgressPrint.h"

namespace pellimo::app {
namespace {

// Cuts a chosen save short for testing, opens the save journal and prints the stored progress.
// SaveFileSystem picks either the real disk or a KillSwitchFileSystem that forwards its calls to
// that disk. The wrapper takes each successful CreateNew as the start of a save; the one with the
// wanted number arms it, and that call or a following Write, Sync or Rename kills the process.
// This relies on a save creating its new file before it writes, syncs and renames.
enum class KillStep { CREATE, WRITE, FSYNC, RENAME };

// The disk, killing the process at one step of one save.
class KillSwitchFileSystem final : public engine::FileSystem {
  public:
    KillSwitchFileSystem(int save, KillStep step) : save_(save), step_(step) {}

    engine::FileKind Kind(const std::filesystem::path& p) override { return disk().Kind(p); }
    int Size(const std::filesystem::path& p, std::uintmax_t& s) override { return disk().Size(p, s); }
    int ReadFile(const std::filesystem::path& p, std::string& out) override { return disk().ReadFile(p, out); }
    int CreateFolders(const std::filesystem::path& f) override { return disk().CreateFolders(f); }
    int CreateNew(const std::filesystem::path& p, int& handle) override {
        const int error = disk().CreateNew(p, handle);
        // A failed create is not counted, because && stops before the increment. Each create also
        // sets the flag afresh: with save_ at 2, the first create gives 1 == 2 and stays unarmed,
        // the second arms, and the third disarms again.
        armed_ = error == 0 && ++saves_ == save_;
        if (armed_ && step_ == KillStep::CREATE) Die();
        return error;
    }
    int Write(int handle, const char* data, size_t size, size_t& written) override {
        if (armed_ && step_ == KillStep::WRITE) {
            // Only the first half of this call's bytes is handed to the disk, rounded down, so a
            // 101-byte write asks for 50 and leaves a cut-off file behind.
            disk().Write(handle, data, size / 2, written);
            Die();
        }
        return disk().Write(handle, data, size, written);
    }
    int Sync(int handle) override {
        const int error = disk().Sync(handle);
        // The real call comes first, here and in Rename, so the kill falls after the step has run
        // and before the caller can go on to the next one.
        if (armed_ && step_ == KillStep::FSYNC) Die();
        return error;
    }
    int Close(int handle) override { return disk().Close(handle); }
    int Rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
        const int error = disk().Rename(a, b);
        if (armed_ && step_ == KillStep::RENAME) Die();
        return error;
    }
    int SyncFolder(const std::filesystem::path& f) override { return disk().SyncFolder(f); }
    int Remove(const std::filesystem::path& p) override { return disk().Remove(p); }
    std::vector<std::string> List(const std::filesystem::path& f) override { return disk().List(f); }

  private:
    static engine::FileSystem& disk() { return engine::RealFileSystem(); }
    // SIGKILL cannot be caught or blocked, so no handler, destructor or buffer flush runs, much as
    // if the process were killed from outside.
    [[noreturn]] static void Die() {
        ::raise(SIGKILL);
        // raise is declared as a function that returns; ending in abort keeps the [[noreturn]]
        // promise.
        std::abort();
    }
    int save_;
    KillStep step_;
    int saves_ = 0;
    bool armed_ = false;
};

}  // namespace

engine::FileSystem& SaveFileSystem() {
    // The static is initialised on the first call only, so later changes to the variable have no
    // effect, and one wrapper counts the saves of the whole process.
    static engine::FileSystem* chosen = []() -> engine::FileSystem* {
        const char* text = std::getenv("PELLIMO_KILL_IN_SAVE");
        if (!text || !*text) return &engine::RealFileSystem();
        int save = 0;
        char step[16] = {};
        // The width of 15 leaves room for the terminator in step. "3 rename" gives save 3 and
        // passes; "0 write" or a number alone falls through to the message and the plain disk.
        if (std::sscanf(text, "%d %15s", &save, step) == 2 && save >= 1) {
            const std::string s = step;
            // An unknown word also ends up as RENAME here, so k may be used only after the check
            // of the four words below.
            KillStep k = s == "create" ? KillStep::CREATE : s == "write" ? KillStep::WRITE
                       : s == "fsync"  ? KillStep::FSYNC  : KillStep::RENAME;
            if (s == "create" || s == "write" || s == "fsync" || s == "rename")
                return new KillSwitchFileSystem(save, k);  // lives as long as the process
        }
        std::fprintf(stderr, "pellimo: PELLIMO_KILL_IN_SAVE='%s' is not \"N create|write|fsync|rename\"; ignored\n", text);
        return &engine::RealFileSystem();
    }();
    return *chosen;
}

bool OpenSaveJournal(const AppOptions& options) {
    if (!options.saveJournal) return true;
    std::string reason;
    if (engine::SaveJournal::Open(*options.saveJournal, &reason)) return true;
    std::fprintf(stderr, "pellimo: --save-journal '%s' cannot be opened: %s\n", options.saveJournal->c_str(),
                 reason.c_str());
    return false;
}

int PrintSaves(const AppOptions& options) {
    try {
        const std::filesystem::path folder = engine::ResolveDataFolder(options.dataDir);
        // Resetting just before the repository is made keeps earlier warnings out of the sum taken
        // after printing.
        engine::Log::ResetCounts();
        PlayerProgressRepository repo(folder);
        // The JSON is printed before the counts are looked at, so a run that needed recovery still
        // gives its values along with exit code 1.
        std::printf("%s\n", ProgressAsJson(repo, 2).c_str());
        const int recovered = engine::Log::WarningCount() + engine::Log::ErrorCount();
        if (recovered > 0) {
            std::fprintf(stderr, "pellimo: the saves in '%s' needed recovery (%d warnings and errors above)\n",
                         folder.string().c_str(), recovered);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        // A failure to find the folder or load from it shares exit code 1 with a recovery; the
        // message tells them apart.
        std::fprintf(stderr, "pellimo: %s\n", e.what());
        return 1;
    }
}

}  // namespace pellimo::app
