// Strict UTF-8 conversion of the arguments.
#include "host_args.h"

#include <QStringDecoder>

namespace tirvex::host {

// Starting at 1 drops argv[0], the program path.
QStringList argumentsFromUtf8(const std::vector<std::string>& argv) {
    QStringList out;
    for (size_t i = 1; i < argv.size(); ++i) {
        // A fresh stateless decoder for each argument means hasError reports only this argument,
        // and a truncated sequence at its end counts as an error.
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decode(QByteArrayView(argv[i].data(), static_cast<qsizetype>(argv[i].size())));
        out.append(decode.hasError() ? QString() : text);
    }
    return out;
}


} // namespace tirvex::host
