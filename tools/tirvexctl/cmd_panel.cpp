// tirvexctl panel ACTION [--base URL] [--en] [KEY=VALUE ...]: calls one panel action and prints its
// data object. Values that read as JSON are sent as JSON, all others as text.
// Exit codes: 0 success, 2 usage, 3 the panel client's error (CODE: MESSAGE), 4 any other failure.
#include "commands.h"

#include "panel/panel_api.h"
#include "shell/tunnel_hooks.h"

#include <cstdio>
#include <exception>
#include <qcoro/qcorotask.h>

namespace {

using json = nlohmann::ordered_json;

void printLine(FILE* out, const QString& text) {
    std::fputs(text.toUtf8().constData(), out);
    std::fputc('\n', out);
}

QCoro::Task<json> runAction(QString base, QString action, json arguments) {
    // The identity the program itself would send, as the tunnel facade reports it.
    const QMap<QString, QString> id = co_await tirvex::tunnelHooks().device();
    tirvex::panelDevice() =
        tirvex::deviceFieldsFrom(id.value(QStringLiteral("id")), id.value(QStringLiteral("model")),
                                 id.value(QStringLiteral("os")), id.value(QStringLiteral("app_id")));
    co_return co_await tirvex::PanelApi(base).call(action, std::move(arguments));
}

// Runs runAction to its end and keeps its outcome: QCoro::waitFor alone never returns when the
// task throws.
QCoro::Task<> capture(QString base, QString action, json arguments, json* out, std::exception_ptr* error) {
    try {
        *out = co_await runAction(std::move(base), std::move(action), std::move(arguments));
    } catch (...) {
        *error = std::current_exception();
    }
}

int usage(const char* problem) {
    std::fprintf(stderr, "tirvexctl panel: %s\nusage: tirvexctl panel ACTION [--base URL] [--en] [KEY=VALUE ...]\n",
                 problem);
    return 2;
}

int runPanel(const QStringList& input) {
    QStringList args = input;
    tirvex::ctl::takeEnglishSwitch(args);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("-")))
        return usage("no action given");
    const QString action = args.takeFirst();
    QString base = tirvex::PanelApi::defaultBase();
    json arguments = json::object();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--base")) {
            if (i + 1 >= args.size())
                return usage("--base needs a URL");
            base = tirvex::PanelApi::normalizeBase(args.at(++i));
        } else if (a.startsWith(QLatin1String("--base="))) {
            base = tirvex::PanelApi::normalizeBase(a.mid(7));
        } else if (const qsizetype eq = a.indexOf(QLatin1Char('=')); eq > 0) {
            const std::string value = a.mid(eq + 1).toStdString();
            json parsed = json::parse(value, nullptr, false);
            arguments[a.left(eq).toStdString()] = parsed.is_discarded() ? json(value) : std::move(parsed);
        } else {
            return usage(("not KEY=VALUE: " + a.toStdString()).c_str());
        }
    }
    if (action == QLatin1String("info") && !arguments.empty())
        return usage("info is a GET and takes no fields");
    try {
        json data;
        std::exception_ptr error;
        QCoro::waitFor(capture(base, action, std::move(arguments), &data, &error));
        if (error)
            std::rethrow_exception(error);
        printLine(stdout, QString::fromStdString(data.dump(2, ' ', false, json::error_handler_t::replace)));
        return 0;
    } catch (const tirvex::ApiException& e) {
        printLine(stderr, e.code() + QStringLiteral(": ") + e.message());
        return 3;
    } catch (const std::exception& e) {
        printLine(stderr, QStringLiteral("error: ") + QString::fromUtf8(e.what()));
        return 4;
    }
}

const bool registered = tirvex::ctl::registerCommand(
    "panel", "panel ACTION [--base URL] [--en] [KEY=VALUE ...]", runPanel);

} // namespace
