// Fuzz target for tr: arbitrary bytes, read as UTF-8, translated under Persian and English. The
// translation must not crash, Persian must give the text back unchanged and English must give
// well-formed text (no lone surrogate halves, so it encodes to valid UTF-8).
#include "i18n/i18n.h"
#include "i18n/tr.h"

#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

namespace {

void requireWellFormed(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString back = decoder.decode(utf8);
    if (decoder.hasError() || back != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first line, when the input has several, names a plan: "persian=english".
    const qsizetype nl = bytes.indexOf('\n');
    const QString text = QString::fromUtf8(bytes);
    auto& state = tirvex::I18n::instance();
    if (nl > 0) {
        const QString first = QString::fromUtf8(bytes.left(nl));
        const qsizetype eq = first.indexOf(u'=');
        if (eq > 0)
            state.setPlanNames({{first.left(eq), first.mid(eq + 1)}});
    }

    state.set(false);
    if (tirvex::tr(text) != text)
        std::abort();
    state.set(true);
    requireWellFormed(tirvex::tr(text));
    state.setPlanNames({});
    requireWellFormed(tirvex::tr(text));
    state.set(false);
    return 0;
}
