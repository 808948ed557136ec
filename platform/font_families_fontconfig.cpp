#include "platform/font_families.h"

#include <fontconfig/fontconfig.h>
#include <memory>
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

struct WatchedPath {
    std::string path;
    long long modified;
};

// Holds one fontconfig configuration and reloads it when a font directory or configuration
// file has changed. fontconfig's own FcConfigUptoDate() compares times in whole seconds and
// rechecks at most every 30 s, so a font copied in just now could stay invisible; comparing
// nanosecond times here, at every listing, has no such blind spot and costs a few stat()s,
// where loading a configuration afresh costs milliseconds.
class FontconfigFamilies {
public:
    FontconfigFamilies() = default;
    FontconfigFamilies(const FontconfigFamilies&) = delete;
    FontconfigFamilies& operator=(const FontconfigFamilies&) = delete;
    ~FontconfigFamilies() {
        if (config_)
            FcConfigDestroy(config_);
    }

    QStringList families() {
        if (!config_ || changed_since_load())
            reload();
        if (!config_)
            return {};

        // A font may carry several family names; the first is its main one.
        FcPattern* all_fonts = FcPatternCreate();
        QStringList names = first_values(config_, all_fonts, FC_FAMILY);
        FcPatternDestroy(all_fonts);
        return names;
    }

private:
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
        if (config_)
            FcConfigDestroy(config_);
        watched_.clear();
        config_ = FcInitLoadConfigAndFonts();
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
};

} // namespace

FamilyLister system_font_families() {
    auto source = std::make_shared<FontconfigFamilies>();
    return [source] { return source->families(); };
}

QString closest_installed_family(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString closest;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        closest = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (match)
        FcPatternDestroy(match);
    return closest;
}

QStringList font_files_of_family(const QString& family) {
    // A configuration loaded now: the process's default one may be up to 30 s behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    QStringList files = first_values(config, pattern, FC_FILE);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return files;
}
