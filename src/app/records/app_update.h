// AppUpdate: a program update the panel offers, with its downloadable files per platform.
#pragma once

#include "records/read_rules.h"

#include <QMap>

namespace tirvex {

struct UpdateFile {
    QString path; // relative to the panel base
    qint64 size = 0;

    static UpdateFile fromJson(const Json& map);
};

struct AppUpdate {
    QString version;
    QString notes;
    QString url;  // download page
    QString play; // store page
    bool force = false;
    QMap<QString, UpdateFile> files; // by platform key ("windows", ...)

    static AppUpdate fromJson(const Json& map);

    // The file for one platform key, or none.
    std::optional<UpdateFile> file(const QString& platform) const;
};

} // namespace tirvex
