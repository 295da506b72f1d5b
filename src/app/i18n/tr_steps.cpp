// tr's English path: plan names, whole entries, Persian runs, sentences, words, Latin digits.
#include "i18n/tr_steps.h"

#include "i18n/tables.h"

namespace tirvex::i18n {

bool isTrSpace(char16_t c) {
    // The white space of \s in the patterns: the regular expressions are compiled without Unicode
    // properties, so \s is the ASCII set (space, \t, \n, \v, \f, \r).
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isRunStart(char16_t c) { return (c >= 0x0600 && c <= 0x06FF) || c == 0x200C; }

bool isRunInner(char16_t c) {
    if (isRunStart(c) || isTrSpace(c))
        return true;
    switch (c) {
    case u'،': case u'؛': case u'؟': case u'!': case u'.': case u':': case u'«': case u'»':
    case u'(': case u')': case u'-': case u'–': case u'—': case u'٪': case u'/': case u'…':
        return true;
    default:
        return false;
    }
}

bool isRunEnd(char16_t c) {
    if (isRunStart(c))
        return true;
    switch (c) {
    case u'؟': case u'!': case u'.': case u'»': case u')': case u'…':
        return true;
    default:
        return false;
    }
}

std::vector<std::pair<qsizetype, qsizetype>> persianRuns(const QString& text) {
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isRunStart(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i + 1; // one past the last run-ending character seen
        for (qsizetype j = i + 1; j < n && isRunInner(s[j]); ++j)
            if (isRunEnd(s[j]))
                end = j + 1;
        runs.emplace_back(i, end - i);
        i = end;
    }
    return runs;
}

namespace {

bool isSentenceEnd(char16_t c) { return c == u'؛' || c == u'.' || c == u'!' || c == u'؟' || c == u':'; }

bool isTrailingPunctuation(char16_t c) { return isSentenceEnd(c) || c == u'،'; }

} // namespace

QStringList splitSentences(const QString& text) {
    QStringList pieces;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 1;
    while (i < n) {
        if (isTrSpace(text[i].unicode()) && isSentenceEnd(text[i - 1].unicode())) {
            pieces << text.mid(start, i - start);
            while (i < n && isTrSpace(text[i].unicode()))
                ++i;
            start = i;
        }
        ++i;
    }
    pieces << text.mid(start);
    return pieces;
}

qsizetype trailingPunctuationLength(const QString& text) {
    qsizetype k = 0;
    while (k < text.size() && isTrailingPunctuation(text[text.size() - 1 - k].unicode()))
        ++k;
    return k;
}

bool isNumberWord(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'0' && c <= u'9') || (c >= 0x06F0 && c <= 0x06F9) || c == u'.' || c == u'٫' ||
                        c == u'٬' || c == u',';
        if (!ok)
            return false;
    }
    return true;
}

QString _latin(const QString& s) {
    QString out = s;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= 0x06F0 && c <= 0x06F9)
            ch = QChar(u'0' + (c - 0x06F0));
        else if (c == u'٬' || c == u'،')
            ch = QChar(u',');
        else if (c == u'٫')
            ch = QChar(u'.');
        else if (c == u'؛')
            ch = QChar(u';');
        else if (c == u'؟')
            ch = QChar(u'?');
    }
    return out;
}

std::optional<QString> _words(const QString& t) {
    const QString& text = t; // leading and trailing white space is skipped by the scan
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isTrSpace(text[i].unicode()))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isTrSpace(text[i].unicode()))
            ++i;
        if (i > start) {
            if (words.size() == 8)
                return std::nullopt;
            words << text.mid(start, i - start);
        }
    }
    if (words.isEmpty())
        return std::nullopt;
    const auto& wordRows = wordTable();
    const auto& sentenceRows = sentenceTable().rows;
    for (QString& w : words) {
        if (isNumberWord(w)) {
            w = _latin(w);
        } else if (auto it = wordRows.constFind(w); it != wordRows.constEnd()) {
            w = *it;
        } else if (auto st = sentenceRows.constFind(w); st != sentenceRows.constEnd()) {
            w = *st;
        } else {
            return std::nullopt;
        }
    }
    return words.join(u' ').replace(QStringLiteral(" -"), QStringLiteral("-"));
}

QString _one(const QString& t) {
    const auto& rows = sentenceTable().rows;
    if (auto it = rows.constFind(t); it != rows.constEnd())
        return *it;
    QStringList pieces = splitSentences(t);
    if (pieces.size() > 1) {
        for (QString& piece : pieces) {
            if (auto it = rows.constFind(piece); it != rows.constEnd()) {
                piece = *it;
                continue;
            }
            // The sentence without its closing punctuation; the punctuation is kept after the entry.
            const qsizetype cut = trailingPunctuationLength(piece);
            if (cut > 0) {
                if (auto it = rows.constFind(piece.left(piece.size() - cut)); it != rows.constEnd()) {
                    piece = *it + piece.right(cut);
                    continue;
                }
            }
            if (auto words = _words(piece))
                piece = *words;
        }
        return pieces.join(u' ');
    }
    return _words(t).value_or(t);
}

QString translateToEnglish(const QString& text, const I18n::PlanNames& planNames) {
    if (text.isEmpty())
        return text;
    QString s = text;
    for (const auto& [fa, en] : planNames)
        if (s.contains(fa))
            s.replace(fa, en);
    // A text that is an entry as a whole (fragments with edge spaces, texts holding Latin letters
    // or emoji) takes that entry; the run-by-run path below cannot see such keys.
    const auto& rows = sentenceTable().rows;
    if (auto it = rows.constFind(s); it != rows.constEnd())
        return _latin(*it);
    const auto runs = persianRuns(s);
    if (runs.empty())
        return _latin(s);
    QString out;
    out.reserve(s.size() + s.size() / 2);
    qsizetype at = 0;
    for (const auto& [start, length] : runs) {
        out += QStringView(s).mid(at, start - at);
        // A run begins and ends on non-space characters, so its trimmed content is the run itself.
        out += _one(s.mid(start, length));
        at = start + length;
    }
    out += QStringView(s).mid(at);
    return _latin(out);
}

} // namespace tirvex::i18n
