// Translator figures: a screen's 100 texts through tr in English against 100 plain hash-map
// look-ups of the same texts.
#include "bench_ratio.h"
#include "i18n/i18n.h"
#include "i18n/tables.h"
#include "i18n/tr.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// A screen's worth of texts: mostly whole entries, some composed (numbers, plan labels, mixed
// Latin text, two sentences, untranslatable words) that take the run and word paths.
QStringList screenTexts() {
    QStringList keys = tirvex::i18n::sentenceTable().rows.keys();
    std::sort(keys.begin(), keys.end());
    QStringList texts;
    for (qsizetype i = 0; i < keys.size() && texts.size() < 80; i += std::max<qsizetype>(1, keys.size() / 80))
        texts << keys[i];
    const QStringList composed = {
        QStringLiteral("۳ ماهه ۵۰ گیگ"),
        QStringLiteral("۱ ماهه نامحدود"),
        QStringLiteral("کد: AB۱۲۳۴"),
        QStringLiteral("۱۲٬۵۰۰ تومان"),
        QStringLiteral("۱۵۰ مگابایت"),
        QStringLiteral("پاسخ نامعتبر از سرور. کمی بعد دوباره سر بزنید."),
        QStringLiteral("سرور آلمان ۲"),
        QStringLiteral("پلن طلایی ۶ ماهه"),
        QStringLiteral("۴۵ دقیقه پیش"),
        QStringLiteral("Tirvex VPN"),
        QStringLiteral("متصل · ۱۲:۳۴"),
        QStringLiteral("سلام دوست عزیز، خوش آمدی"),
        QStringLiteral("۲ کاربره"),
        QStringLiteral("هلند - آمستردام"),
        QStringLiteral("تخفیف ۲۰٪"),
        QStringLiteral("۳۰ روز"),
        QStringLiteral("اشتراک «طلایی» تمدید شد"),
        QStringLiteral("v2ray · WireGuard"),
        QStringLiteral("۱٫۵ گیگابایت"),
        QStringLiteral("مصرف ۳۰ روز اخیر"),
    };
    texts << composed;
    return texts.mid(0, 100);
}

void BM_TrScreenEnglish(benchmark::State& state) {
    const QStringList texts = screenTexts();
    tirvex::I18n::instance().set(true);
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(tirvex::tr(t));
    tirvex::I18n::instance().set(false);
}
BENCHMARK(BM_TrScreenEnglish);

void BM_HashLookupScreen(benchmark::State& state) {
    const QStringList texts = screenTexts();
    const auto& rows = tirvex::i18n::sentenceTable().rows;
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(rows.value(t));
}
BENCHMARK(BM_HashLookupScreen);

} // namespace

TIRVEX_RATIO(tr_screen_vs_lookup, BM_TrScreenEnglish, BM_HashLookupScreen);
