// The steps of tr: finding Persian runs, sentence and word translation, Latin digits and punctuation.
#pragma once

#include "i18n/i18n.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tirvex::i18n {

// Character classes of the run pattern. White space is \s of a regular expression compiled
// without Unicode properties: space, \t, \n, \v, \f and \r.
bool isTrSpace(char16_t c);
bool isRunStart(char16_t c);    // Arabic block U+0600..U+06FF or U+200C
bool isRunInner(char16_t c);    // what a run may continue with
bool isRunEnd(char16_t c);      // what a run may end on

// The Persian runs of text, as (start, length), left to right. A run begins with an Arabic-block
// character or U+200C, continues with run characters and ends on the last run-ending character
// it reaches; a lone starting character is a run by itself.
std::vector<std::pair<qsizetype, qsizetype>> persianRuns(const QString& text);

// Splits at white space that follows ؛ . ! ؟ or :
QStringList splitSentences(const QString& text);

// Length of the trailing run of ؛ ، . ! ؟ : at the end of text.
qsizetype trailingPunctuationLength(const QString& text);

// Whether text is made only of digits (Persian or Latin) and the separators . ٫ ٬ ,
bool isNumberWord(const QString& text);

// Persian digits, ٬ ٫ ، ؛ ؟ to their Latin forms; everything else stays.
QString _latin(const QString& s);
// A whole sentence or run: table entry, else sentence by sentence, else word by word, else itself.
QString _one(const QString& t);
// Word by word through the word and sentence tables; nothing when a word has no translation or
// the text has more than eight words.
std::optional<QString> _words(const QString& t);

// The English path of tr with the given plan-name table (tr itself reads the language and the
// plan names from I18n).
QString translateToEnglish(const QString& text, const I18n::PlanNames& planNames);

} // namespace tirvex::i18n
