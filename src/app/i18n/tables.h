// The two fixed tables of the translator: the sentence table (data files) and the word table.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tirvex::i18n {

// Folder of the compiled-in sentence files; every sentences_*.json in it is loaded.
inline constexpr const char* kSentenceFolder = ":/qt/qml/Tirvex/i18n/resources";

struct SentenceTable {
    QHash<QString, QString> rows;
    QStringList files;    // the files read, in name order
    QStringList problems; // unreadable files, malformed rows, repeated keys (the first row wins)
};

// Reads every sentences_*.json of folder: each a JSON array of [persian, english] pairs.
SentenceTable loadSentenceTable(const QString& folder);

// The process-wide sentence table, loaded on first use.
const SentenceTable& sentenceTable();

// The word table used for texts that are not whole entries (plan names, sizes, durations).
const QHash<QString, QString>& wordTable();

} // namespace tirvex::i18n
