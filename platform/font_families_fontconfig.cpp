// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Typarium authors

#include "platform/distinct_characters.h"
#include "platform/face_check.h"
#include "platform/font_families.h"
#include "platform/fontconfig_listing.h"
#include "platform/fonts_log.h"

#include <QHash>
#include <QSet>
#include <deque>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace {

// Modification time of a path in nanoseconds, or -1 when it does not exist.
long long modified_ns(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0)
        return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The time now, in nanoseconds.
long long now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// When the program started: Qt's font database has loaded the configuration the first listing
// shares at some moment after it.
const long long program_start_ns = now_ns();

// The first value of `property` of every font matching `pattern`, in fontconfig's order.
QStringList first_values(FcConfig* config, FcPattern* pattern, const char* property) {
    FcObjectSet* properties = FcObjectSetBuild(property, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, properties);
    FcObjectSetDestroy(properties);
    QStringList values;
    if (!fonts)
        return values;
    values.reserve(fonts->nfont);
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(fonts->fonts[i], property, 0, &value) == FcResultMatch)
            values.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    }
    FcFontSetDestroy(fonts);
    return values;
}

FcPattern* family_pattern(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    return pattern;
}

// Family names compared as Qt compares them, letter case aside. An ASCII name, as nearly all
// are, is compared with its letters folded on the fly; any other is folded whole first.
bool is_ascii(std::string_view name) {
    for (const char byte : name) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

char ascii_folded(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// `name` (UTF-8) with letter case folded as Qt folds it when it compares family names.
std::string folded(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toStdString();
}

struct AsciiFoldedHash {
    size_t operator()(std::string_view name) const {
        size_t hash = 14695981039346656037ULL; // FNV-1a
        for (const char byte : name)
            hash = (hash ^ static_cast<unsigned char>(ascii_folded(byte))) * 1099511628211ULL;
        return hash;
    }
};

struct AsciiFoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (ascii_folded(a[i]) != ascii_folded(b[i]))
                return false;
        }
        return true;
    }
};

// What a test has run in each reload (see run_during_font_reloads()).
std::function<void()> run_in_reloads;

struct WatchedPath {
    std::string path;
    long long modified;
};

// The time of a watched path that may have changed unseen: no path has it, so the next
// question loads again.
constexpr long long changed_during_load = -2;

// Holds one fontconfig configuration and reloads it when a font directory or configuration
// file has changed. fontconfig's own FcConfigUptoDate() compares times in whole seconds and
// rechecks at most every 30 s, so a font copied in just now could stay invisible; comparing
// nanosecond times here, at every question, has no such blind spot and costs a few stat()s,
// where loading a configuration afresh costs milliseconds.
//
// While nothing changed, the same configuration lists the same fonts in the same order, so
// the answers given since the last load are given again: the family list (one shared copy,
// however often it is handed out), each family's closest installed family, and the fonts of
// every family (indexed once per load).
class FontconfigFonts {
public:
    FontconfigFonts() = default;
    FontconfigFonts(const FontconfigFonts&) = delete;
    FontconfigFonts& operator=(const FontconfigFonts&) = delete;
    ~FontconfigFonts() {
        forget_fallback_orders();
        if (config_)
            FcConfigDestroy(config_);
    }

    QStringList families() {
        if (!up_to_date())
            return {};
        if (!families_)
            families_ = fontconfig_family_names(config_);
        return *families_;
    }

    // The fonts one of whose family names is `family`, exactly.
    QList<FontFile> files_of(const QString& family) {
        const QByteArray name = family.toUtf8();
        return files_where(family, [&name](FcPattern* font) {
            return has_family_name(font, std::string_view(name.constData(), name.size()));
        });
    }

    // The fonts Qt may draw for `family` from `foundry` (see font_files_drawn_for()).
    QList<FontFile> files_drawn_for(const QString& family, const QString& foundry) {
        if (!foundry.isEmpty()) {
            QList<FontFile> from_foundry = files_where(family, [&foundry](FcPattern* font) {
                FcChar8* value = nullptr;
                return FcPatternGetString(font, FC_FOUNDRY, 0, &value) == FcResultMatch &&
                       foundry.compare(QLatin1String(reinterpret_cast<const char*>(value)),
                                       Qt::CaseInsensitive) == 0;
            });
            if (!from_foundry.isEmpty())
                return from_foundry;
        }
        return files_where(family, [](FcPattern*) { return true; });
    }

    QString closest_to(const QString& family) {
        if (!up_to_date())
            return {};
        const auto known = closest_.constFind(family);
        if (known != closest_.constEnd())
            return *known;
        FcPattern* pattern = family_pattern(family);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        QString closest;
        FcChar8* name = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            closest = QString::fromUtf8(reinterpret_cast<const char*>(name));
        if (match)
            FcPatternDestroy(match);
        closest_.insert(family, closest);
        return closest;
    }

    QList<FallbackFace> fallbacks_for(const QString& family, QStringView text) {
        if (!up_to_date())
            return {};
        const QList<char32_t> characters = distinct_characters(text);
        QList<FallbackFace> faces;
        qsizetype rank = -1;
        for (const SortedFamily& sorted : fallback_order(family)) {
            ++rank;
            if (sorted.family.compare(family, Qt::CaseInsensitive) == 0)
                continue;
            QString has;
            for (const char32_t character : std::as_const(characters)) {
                if (FcCharSetHasChar(sorted.charset, character))
                    has.append(QString::fromUcs4(&character, 1));
            }
            if (!has.isEmpty())
                faces.append({sorted.family, has, rank});
        }
        return faces;
    }

private:
    struct SortedFamily {
        QString family;
        FcCharSet* charset; // the family's first font in the order, owned by its font set
    };

    // fontconfig's order of every installed font for the name `family`, each family once with
    // its best-matching font first: sorted once per name and listing.
    const std::vector<SortedFamily>& fallback_order(const QString& family) {
        const auto known = fallback_orders_.find(family);
        if (known != fallback_orders_.end())
            return known->second;
        std::vector<SortedFamily>& order = fallback_orders_[family];
        FcPattern* pattern = family_pattern(family);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(config_, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!sorted)
            return order;
        sorted_sets_.push_back(sorted);
        QSet<QString> listed;
        for (int i = 0; i < sorted->nfont; ++i) {
            FcChar8* name = nullptr;
            FcCharSet* charset = nullptr;
            if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch ||
                FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            const QString listed_family = QString::fromUtf8(reinterpret_cast<const char*>(name));
            const QString key = listed_family.toCaseFolded();
            if (listed.contains(key))
                continue;
            listed.insert(key);
            order.push_back({listed_family, charset});
        }
        return order;
    }

    void forget_fallback_orders() {
        fallback_orders_.clear();
        for (FcFontSet* sorted : sorted_sets_)
            FcFontSetDestroy(sorted);
        sorted_sets_.clear();
    }

    // The fonts with a family name equal to `family` in all but letter case that `wanted`
    // accepts, with their files.
    QList<FontFile> files_where(const QString& family,
                                const std::function<bool(FcPattern*)>& wanted) {
        if (!up_to_date())
            return {};
        if (!fonts_indexed_)
            index_fonts_by_family();
        const QByteArray name = family.toUtf8();
        std::string_view key(name.constData(), name.size());
        std::string folded_key;
        if (!is_ascii(key)) {
            folded_key = folded(key);
            key = folded_key;
        }
        const auto found = fonts_by_family_.find(key);
        if (found == fonts_by_family_.end())
            return {};
        QList<FontFile> files;
        for (FcPattern* font : found->second) {
            FcChar8* file = nullptr;
            int index = 0;
            if (!wanted(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            FcChar8* style = nullptr;
            QString listed_style;
            if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch)
                listed_style = QString::fromUtf8(reinterpret_cast<const char*>(style));
            files.append(
                {QString::fromUtf8(reinterpret_cast<const char*>(file)), index, listed_style});
        }
        return files;
    }

    static bool has_family_name(FcPattern* font, std::string_view family) {
        FcChar8* name = nullptr;
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
            if (reinterpret_cast<const char*>(name) == family)
                return true;
        }
        return false;
    }

    // Every family name of every font the configuration holds, with its fonts, letter case
    // aside: one pass over fontconfig's own font sets, copying no font and (but for the rare
    // name beyond ASCII) no name, where listing the fonts of one family would compare every
    // font's names each time (milliseconds at 20,000 fonts).
    void index_fonts_by_family() {
        fonts_indexed_ = true;
        const FcFontSet* installed = FcConfigGetFonts(config_, FcSetSystem);
        fonts_by_family_.reserve(installed ? installed->nfont : 0);
        for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
            const FcFontSet* fonts = FcConfigGetFonts(config_, set);
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcChar8* name = nullptr;
                for (int k = 0;
                     FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
                     ++k) {
                    std::string_view key(reinterpret_cast<const char*>(name));
                    if (!is_ascii(key))
                        key = folded_names_.emplace_back(folded(key));
                    std::vector<FcPattern*>& fonts_named = fonts_by_family_[key];
                    // A font whose names differ only in case is listed once under them.
                    if (fonts_named.empty() || fonts_named.back() != fonts->fonts[i])
                        fonts_named.push_back(fonts->fonts[i]);
                }
            }
        }
    }

    // Loads the configuration afresh when it changed; false when none can be loaded.
    bool up_to_date() {
        if (!config_ || changed_since_load())
            reload();
        return config_ != nullptr;
    }

    bool changed_since_load() const {
        for (const WatchedPath& watched : watched_) {
            if (modified_ns(watched.path.c_str()) != watched.modified)
                return true;
        }
        return false;
    }

    // Times of the paths the last load watched, taken before a load: a font that lands in a
    // folder while fontconfig scans changes the folder's time after these, so the next question
    // loads again.
    std::unordered_map<std::string, long long> times_before_load() const {
        std::unordered_map<std::string, long long> times;
        for (const WatchedPath& watched : watched_)
            times.emplace(watched.path, modified_ns(watched.path.c_str()));
        return times;
    }

    // Watches `paths` of a load that started at `start`, each by its time before the load when
    // it was watched then. A path new to the list, which fontconfig read during the load, is
    // watched by its time now, which may already hold a change that came after fontconfig read
    // it: a time since the start counts as changed, so the next question loads again. The file
    // system stamps changes by a clock that lags by up to a tick of the kernel's timer, or
    // keeps whole seconds, hence the margin; a time still ahead (a clock set wrong) is none of
    // the load's.
    void watch(FcStrList* paths, const std::unordered_map<std::string, long long>& before,
               long long start) {
        if (!paths)
            return;
        constexpr long long clock_lag = 20'000'000;
        constexpr long long second = 1'000'000'000;
        const long long ticks_from = start - clock_lag;
        const long long seconds_from = ticks_from - ticks_from % second;
        while (FcChar8* path = FcStrListNext(paths)) {
            const char* text = reinterpret_cast<const char*>(path);
            const auto known = before.find(text);
            if (known != before.end()) {
                watched_.push_back({text, known->second});
                continue;
            }
            long long modified = modified_ns(text);
            const bool whole_seconds = modified % second == 0;
            if (modified >= (whole_seconds ? seconds_from : ticks_from) && modified <= now_ns())
                modified = changed_during_load;
            watched_.push_back({text, modified});
        }
        FcStrListDone(paths);
    }

    void reload() {
        const bool first_load = config_ == nullptr;
        // The first load shares the configuration Qt loaded, at some moment since the start.
        const long long start = first_load ? program_start_ns : now_ns();
        const std::unordered_map<std::string, long long> before = times_before_load();
        if (config_)
            FcConfigDestroy(config_);
        watched_.clear();
        families_.reset();
        fonts_by_family_.clear();
        folded_names_.clear();
        fonts_indexed_ = false;
        closest_.clear();
        forget_fallback_orders();
        // At first the configuration Qt has just loaded for its own font database, shared
        // rather than loaded a second time (for thousands of fonts that takes as long as
        // listing them); afterwards, only when something changed, one loaded afresh.
        config_ = first_load ? FcConfigReference(nullptr) : FcInitLoadConfigAndFonts();
        if (!config_)
            return;
        if (!first_load) {
            if (run_in_reloads)
                run_in_reloads();
            const FcFontSet* installed = FcConfigGetFonts(config_, FcSetSystem);
            qCDebug(fonts_log, "the installed fonts changed; listing them again: %d fonts",
                    installed ? installed->nfont : 0);
        }
        // Configured directories (which may not exist yet), every scanned directory below
        // them, and the configuration files themselves.
        watch(FcConfigGetConfigDirs(config_), before, start);
        watch(FcConfigGetFontDirs(config_), before, start);
        watch(FcConfigGetConfigFiles(config_), before, start);
        // The face check drops what it knows of files changed since.
        if (!first_load)
            installed_fonts_changed();
    }

    FcConfig* config_ = nullptr;
    std::vector<WatchedPath> watched_;
    std::optional<QStringList> families_;
    // Family names, letter case aside, and the fonts that carry them. Keys and fonts point into
    // the configuration's font sets, valid while it is loaded, or, for a name beyond ASCII,
    // into its folded copy.
    std::unordered_map<std::string_view, std::vector<FcPattern*>, AsciiFoldedHash, AsciiFoldedEqual>
        fonts_by_family_;
    std::deque<std::string> folded_names_;
    bool fonts_indexed_ = false;
    QHash<QString, QString> closest_;
    std::unordered_map<QString, std::vector<SortedFamily>> fallback_orders_;
    std::vector<FcFontSet*> sorted_sets_;
};

// One configuration for the whole program: the listing for the arrow keys and the look-ups
// for drawing a family see the same fonts, and a change is loaded once.
FontconfigFonts& system_fonts() {
    static FontconfigFonts fonts;
    return fonts;
}

} // namespace

QStringList fontconfig_family_names(FcConfig* config) {
    // A font may carry several family names; the first is its main one.
    FcPattern* all_fonts = FcPatternCreate();
    QStringList names = first_values(config, all_fonts, FC_FAMILY);
    FcPatternDestroy(all_fonts);
    return names;
}

void run_during_font_reloads(std::function<void()> during_reload) {
    run_in_reloads = std::move(during_reload);
}

FamilyLister system_font_families() {
    return [] { return system_fonts().families(); };
}

QString name_known_to_system(const QString& family) {
    return family;
}

QString closest_installed_family(const QString& family) {
    return system_fonts().closest_to(family);
}

QList<FontFile> font_files_of_family(const QString& family) {
    return system_fonts().files_of(family);
}

QList<FontFile> font_files_drawn_for(const QString& family, const QString& foundry) {
    return system_fonts().files_drawn_for(family, foundry);
}

QList<FallbackFace> fallback_faces(const QString& family, QStringView text) {
    return system_fonts().fallbacks_for(family, text);
}
