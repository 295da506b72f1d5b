// Building AppUpdate and UpdateFile.
#include "records/app_update.h"

namespace tirvex {

UpdateFile UpdateFile::fromJson(const Json& map) {
    const RecordReader r(map, "UpdateFile");
    return UpdateFile{r.text("path"), r.integer("size")};
}

AppUpdate AppUpdate::fromJson(const Json& map) {
    const RecordReader r(map, "AppUpdate");
    AppUpdate u;
    u.version = r.text("version");
    u.notes = r.translated("notes");
    u.url = r.text("url");
    u.play = r.text("play");
    u.force = r.flag("force");
    // Each member key of `files` is a platform key, and each value must be an object. A non-object
    // value is passed to r.fail.
    const Json& files = r.object("files", true);
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!it.value().is_object())
            r.fail("files", "holds a value that is not an object");
        u.files.insert(QString::fromStdString(it.key()), UpdateFile::fromJson(it.value()));
    }
    return u;
}

std::optional<UpdateFile> AppUpdate::file(const QString& platform) const {
    // For example, file("windows") gives none when `files` holds only "android".
    const auto it = files.constFind(platform);
    if (it == files.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace tirvex
