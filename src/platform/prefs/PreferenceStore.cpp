/*
 * Keeps the values in a map, answers typed reads from it and passes each change on to the writer
 * that saves it. Setters and put() turn their argument into a PrefValue and meet in store(), which
 * queues the change and then updates cache_; the getters and hasKey() meet in find(). A null
 * writer_ marks a store without a file: nothing is queued, flush() is true at once and
 * saveProblem() is empty. Nothing flows back from the writer into cache_, so a failed save does
 * not change what the getters return.
 */
#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/prefs/internal/PreferenceWriter.h"

namespace platform::prefs {

PreferenceStore::PreferenceStore(PrefValues values) : cache_(std::move(values)) {}

// The writer goes first: it saves what is queued.
PreferenceStore::~PreferenceStore() { writer_.reset(); }

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dbFile,
                                                       std::string* problem) {
    auto opened = PreferenceFile::open(dbFile, problem);
    if (!opened) return nullptr;
    // Copies the values, because the next statement moves them into the writer: each side then has
    // its own map, and reads need no lock.
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(opened->values));
    store->writer_ = std::make_unique<PreferenceWriter>(std::move(opened->file), std::move(opened->values),
                                                        std::move(opened->readOnlyReason));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(PrefValues{}));
}

const PrefValue* PreferenceStore::find(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

void PreferenceStore::store(std::string_view key, PrefValue value) {
    // Queued as a copy before the cache takes the value by move; the other way round the writer
    // could get an emptied string. Setting an equal value again is queued too.
    if (writer_) writer_->enqueue(std::string(key), value);
    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
}

int PreferenceStore::getInt(std::string_view key, int def) const {
    const PrefValue* value = find(key);
    // Null both for an absent key and for another type, with no conversion: after setFloat(k,
    // 2.0f), getInt(k, 7) gives 7.
    const auto* i = value ? std::get_if<std::int64_t>(value) : nullptr;
    // Only another tool could have stored an integer out of range.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(*i);
}

void PreferenceStore::setInt(std::string_view key, int v) { store(key, static_cast<std::int64_t>(v)); }

float PreferenceStore::getFloat(std::string_view key, float def) const {
    const PrefValue* value = find(key);
    const auto* d = value ? std::get_if<double>(value) : nullptr;
    return d ? static_cast<float>(*d) : def;
}

void PreferenceStore::setFloat(std::string_view key, float v) {
    if (std::isnan(v)) {
        Log::error("Preference store refused NaN for \"" + std::string(key) + "\"");
        return;
    }
    store(key, static_cast<double>(v));
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) const {
    const PrefValue* value = find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void PreferenceStore::setString(std::string_view key, std::string_view v) { store(key, std::string(v)); }

PreferenceStore::Entries PreferenceStore::entries() const {
    Entries out;
    // Not a structured binding: the lambda below captures the key, which Clang 14 refuses.
    for (const auto& entry : cache_) {
        const auto& key = entry.first;
        const auto& value = entry.second;
        std::visit(
            [&](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    out.emplace_back(key, v);
            },
            value);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void PreferenceStore::put(std::string_view key, const Stored& value) {
    // The types of Stored are all in PrefValue too, so an integer 5 goes back as an integer and
    // 5.0 as a real.
    std::visit([&](const auto& v) { store(key, v); }, value);
}

// Also true for a monostate value, which the getters answer with the default and entries() leaves
// out.
bool PreferenceStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool PreferenceStore::flush(std::chrono::milliseconds budget) { return !writer_ || writer_->flush(budget); }

void PreferenceStore::checkpoint(std::chrono::milliseconds budget) {
    if (writer_) writer_->checkpoint(budget);
}

std::optional<std::string> PreferenceStore::saveProblem() const {
    return writer_ ? writer_->problem() : std::nullopt;
}

int PreferenceStore::backgroundCheckpoints() const { return writer_ ? writer_->backgroundCheckpoints() : 0; }

std::filesystem::path PreferenceStore::path() const {
    return writer_ ? writer_->path() : std::filesystem::path();
}

}  // namespace platform::prefs
