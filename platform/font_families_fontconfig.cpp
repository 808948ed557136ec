#include "platform/font_families.h"
#include "platform/fontconfig_listing.h"

#include <QHash>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Modification time of a path in nanoseconds, or -1 when it does not exist.
long long modified_ns(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0)
        return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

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

// fontconfig matches family names ignoring case and spaces; this asks for the exact name
// among the font's family names.
bool has_family_exactly(FcPattern* font, const QByteArray& family) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
        if (family == reinterpret_cast<const char*>(name))
            return true;
    }
    return false;
}

struct WatchedPath {
    std::string path;
    long long modified;
};

// Holds one fontconfig configuration and reloads it when a font directory or configuration
// file has changed. fontconfig's own FcConfigUptoDate() compares times in whole seconds and
// rechecks at most every 30 s, so a font copied in just now could stay invisible; comparing
// nanosecond times here, at every question, has no such blind spot and costs a few stat()s,
// where loading a configuration afresh costs milliseconds.
//
// While nothing changed, the same configuration lists the same fonts in the same order, so
// the answers given since the last load are given again: the family list (one shared copy,
// however often it is handed out), and each family's files and closest installed family.
class FontconfigFonts {
public:
    FontconfigFonts() = default;
    FontconfigFonts(const FontconfigFonts&) = delete;
    FontconfigFonts& operator=(const FontconfigFonts&) = delete;
    ~FontconfigFonts() {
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

    QList<FontFile> files_of(const QString& family) {
        if (!up_to_date())
            return {};
        const auto known = files_.constFind(family);
        if (known != files_.constEnd())
            return *known;
        QList<FontFile> files;
        FcPattern* pattern = family_pattern(family);
        FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
        FcFontSet* fonts = FcFontList(config_, pattern, properties);
        FcObjectSetDestroy(properties);
        FcPatternDestroy(pattern);
        const QByteArray name = family.toUtf8();
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (has_family_exactly(fonts->fonts[i], name) &&
                FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
                files.append({QString::fromUtf8(reinterpret_cast<const char*>(file)), index});
            }
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        files_.insert(family, files);
        return files;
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

private:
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

    void watch(FcStrList* paths) {
        if (!paths)
            return;
        while (FcChar8* path = FcStrListNext(paths)) {
            const char* text = reinterpret_cast<const char*>(path);
            watched_.push_back({text, modified_ns(text)});
        }
        FcStrListDone(paths);
    }

    void reload() {
        const bool first_load = config_ == nullptr;
        if (config_)
            FcConfigDestroy(config_);
        watched_.clear();
        families_.reset();
        files_.clear();
        closest_.clear();
        // At first the configuration Qt has just loaded for its own font database, shared
        // rather than loaded a second time (for thousands of fonts that takes as long as
        // listing them); afterwards, only when something changed, one loaded afresh.
        config_ = first_load ? FcConfigReference(nullptr) : FcInitLoadConfigAndFonts();
        if (!config_)
            return;
        // Configured directories (which may not exist yet), every scanned directory below
        // them, and the configuration files themselves.
        watch(FcConfigGetConfigDirs(config_));
        watch(FcConfigGetFontDirs(config_));
        watch(FcConfigGetConfigFiles(config_));
    }

    FcConfig* config_ = nullptr;
    std::vector<WatchedPath> watched_;
    std::optional<QStringList> families_;
    QHash<QString, QList<FontFile>> files_;
    QHash<QString, QString> closest_;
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

FamilyLister system_font_families() {
    return [] { return system_fonts().families(); };
}

QString closest_installed_family(const QString& family) {
    return system_fonts().closest_to(family);
}

QList<FontFile> font_files_of_family(const QString& family) {
    return system_fonts().files_of(family);
}
