/*
 * Forwards static calls to one process-wide store held by a single owning pointer. Reads and
 * writes go through store(), which fills an empty pointer with an in-memory store, so they never
 * meet a null.
 */
#include "platform/prefs/Prefs.h"

#include "platform/core/StaticState.h"

namespace platform {
namespace {

// Built on first use, so a static initialiser elsewhere may call in before the ones here have run.
std::unique_ptr<prefs::PreferenceStore>& installed() {
    static std::unique_ptr<prefs::PreferenceStore> store;
    return store;
}

// Tests start from an empty store, like a fresh install.
const StaticState::Registration registration(&Prefs::reset);

}  // namespace

// The old store is destroyed here, which waits for its writer's last round; its values are not
// carried over.
void Prefs::install(std::unique_ptr<prefs::PreferenceStore> store) { installed() = std::move(store); }

prefs::PreferenceStore& Prefs::store() {
    auto& store = installed();
    if (!store) store = prefs::PreferenceStore::openInMemory();
    return *store;
}

void Prefs::reset() { installed().reset(); }

int Prefs::getInt(std::string_view key, int def) { return store().getInt(key, def); }
void Prefs::setInt(std::string_view key, int v) { store().setInt(key, v); }
float Prefs::getFloat(std::string_view key, float def) { return store().getFloat(key, def); }
void Prefs::setFloat(std::string_view key, float v) { store().setFloat(key, v); }
std::string Prefs::getString(std::string_view key, std::string_view def) {
    return store().getString(key, def);
}
void Prefs::setString(std::string_view key, std::string_view v) { store().setString(key, v); }
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
bool Prefs::flush(std::chrono::milliseconds budget) { return store().flush(budget); }
std::optional<std::string> Prefs::saveProblem() { return store().saveProblem(); }

}  // namespace platform
