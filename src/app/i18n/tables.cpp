// Loading the sentence table from its data files, and the built-in word table.
#include "i18n/tables.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

namespace tirvex::i18n {

SentenceTable loadSentenceTable(const QString& folder) {
    SentenceTable table;
    const QDir dir(folder);
    // Files are read in name order, so on a repeated key the row from the earlier-named file is
    // the one kept.
    table.files = dir.entryList({QStringLiteral("sentences_*.json")}, QDir::Files, QDir::Name);
    // A folder with no matching files still yields an empty table; the fact is only recorded in
    // problems.
    if (table.files.isEmpty())
        table.problems << QStringLiteral("no sentence files in %1").arg(folder);
    for (const QString& name : std::as_const(table.files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            table.problems << QStringLiteral("%1: cannot be read").arg(name);
            continue;
        }
        const QByteArray bytes = file.readAll();
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing,
        // so the is_array check below reports the file and loading moves on.
        nlohmann::json doc = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        if (!doc.is_array()) {
            table.problems << QStringLiteral("%1: not a JSON array").arg(name);
            continue;
        }
        table.rows.reserve(table.rows.size() + static_cast<qsizetype>(doc.size()));
        // Row numbers count from 1 and include skipped rows, so each message names the row's real
        // position in its file.
        int index = 0;
        for (const auto& row : doc) {
            ++index;
            if (!row.is_array() || row.size() != 2 || !row[0].is_string() || !row[1].is_string()) {
                table.problems << QStringLiteral("%1: row %2 is not a [persian, english] pair").arg(name).arg(index);
                continue;
            }
            const QString key = QString::fromStdString(row[0].get<std::string>());
            // The first row seen for a key wins; later repeats are reported and left out.
            if (table.rows.contains(key)) {
                table.problems << QStringLiteral("%1: row %2 repeats the key \"%3\"").arg(name).arg(index).arg(key);
                continue;
            }
            table.rows.insert(key, QString::fromStdString(row[1].get<std::string>()));
        }
    }
    return table;
}

const SentenceTable& sentenceTable() {
    // The table is loaded once, on first call, from the compiled-in folder; read problems are
    // collected in the table rather than thrown.
    static const SentenceTable table = loadSentenceTable(QString::fromLatin1(kSentenceFolder));
    return table;
}

const QHash<QString, QString>& wordTable() {
    static const QHash<QString, QString> words = [] {
        // Keys are whole words, looked up by _words. Values that start with "-" attach to the word
        // before them: "سه ماهه" becomes "3 -month", then "3-month".
        static const char* const rows[][2] = {
            {"یک", "1"},          {"دو", "2"},           {"سه", "3"},          {"چهار", "4"},
            {"پنج", "5"},         {"شش", "6"},           {"نه", "9"},          {"دوازده", "12"},
            {"ماهه", "-month"},   {"ماه", "month"},      {"ساله", "-year"},    {"سال", "year"},
            {"روزه", "-day"},     {"روز", "days"},       {"هفته", "week"},     {"هفتگی", "Weekly"},
            {"ماهانه", "Monthly"}, {"سالانه", "Yearly"},  {"گیگ", "GB"},        {"گیگابایت", "GB"},
            {"ترابایت", "TB"},    {"مگابایت", "MB"},     {"کیلوبایت", "KB"},   {"بایت", "B"},
            {"نامحدود", "Unlimited"}, {"کاربره", "-user"}, {"کاربر", "user"},  {"نفره", "-user"},
            {"اشتراک", "subscription"}, {"پلن", "Plan"},  {"ویژه", "Special"},  {"اقتصادی", "Economy"},
            {"حجمی", "Volume"},   {"برنزی", "Bronze"},   {"نقرهای", "Silver"}, {"طلایی", "Gold"},
            {"الماسی", "Diamond"}, {"پایه", "Basic"},     {"حرفهای", "Pro"},    {"تست", "Test"},
            {"رایگان", "Free"},   {"خرید", "Buy"},       {"تمدید", "Renew"},   {"و", "and"},
            {"تومان", "Toman"},
        };
        QHash<QString, QString> map;
        // The literals are UTF-8 source text, so fromUtf8 turns them into QString keys.
        for (const auto& row : rows)
            map.insert(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]));
        return map;
    }();
    return words;
}

} // namespace tirvex::i18n
