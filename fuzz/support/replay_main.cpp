// Replay driver for fuzz targets in normal builds: feeds every file of the given corpus folder,
// then seeded random mutations of those files (byte flips, cuts, splices, insertions), to
// LLVMFuzzerTestOneInput. A crash or an escaped exception fails the run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void feed(const QByteArray& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

QByteArray mutate(const std::vector<QByteArray>& corpus, std::mt19937& rng) {
    QByteArray out = corpus.empty() ? QByteArray() : corpus[rng() % corpus.size()];
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        switch (rng() % 5) {
        case 0: // flip a byte
            if (!out.isEmpty())
                out[static_cast<qsizetype>(rng() % out.size())] = static_cast<char>(rng() & 0xFF);
            break;
        case 1: // cut
            if (!out.isEmpty())
                out.truncate(static_cast<qsizetype>(rng() % out.size()));
            break;
        case 2: // insert random bytes
            for (int n = static_cast<int>(rng() % 8); n > 0; --n)
                out.insert(out.isEmpty() ? 0 : static_cast<qsizetype>(rng() % out.size()), static_cast<char>(rng() & 0xFF));
            break;
        case 3: // splice with another entry
            if (!corpus.empty()) {
                const QByteArray& other = corpus[rng() % corpus.size()];
                out = out.left(out.isEmpty() ? 0 : static_cast<qsizetype>(rng() % out.size())) +
                      other.mid(other.isEmpty() ? 0 : static_cast<qsizetype>(rng() % other.size()));
            }
            break;
        default: // duplicate a slice
            if (!out.isEmpty()) {
                const auto at = static_cast<qsizetype>(rng() % out.size());
                out.insert(at, out.mid(at, static_cast<qsizetype>(rng() % 16)));
            }
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<QByteArray> corpus;
    if (argc > 1) {
        const QDir dir(QString::fromLocal8Bit(argv[1]));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                corpus.push_back(f.readAll());
        }
    }
    for (const QByteArray& input : corpus)
        feed(input);
    const int rounds = qEnvironmentVariableIntValue("TIRVEX_FUZZ_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TIRVEX_FUZZ_ROUNDS")
                           : 20000;
    std::mt19937 rng(12345);
    for (int i = 0; i < rounds; ++i)
        feed(mutate(corpus, rng));
    std::printf("replayed %zu corpus inputs and %d mutations\n", corpus.size(), rounds);
    return 0;
}
