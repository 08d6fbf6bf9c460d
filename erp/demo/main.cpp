// veska-demo-db: writes the demo ERP database (erp/demo/demo.h).
//
//   veska-demo-db --out demo.db [--scale N] [--seed S] [--date dd/mm/yyyy]
//   veska-demo-db --pg postgresql://postgres@127.0.0.1:5432/erp [--out demo.db] ...
//   veska-demo-db --postgres-schema | psql ...   (the schema alone, as scripts/pgcluster runs it)
//
// With --pg the same demo also goes into that PostgreSQL database (schema,
// routines, rows, logins; erp/demo/pgloader.h); the password, when the server
// asks for one, comes from PGPASSWORD or ~/.pgpass, never from the command line.
//
// The role password of VESKA_USER, when the environment variable
// VESKA_ROLE_PASSWORD holds one, is stored as a salted hash (never in clear
// and never on the command line, where other users could read it).
#include "erp/demo/demo.h"
#include "erp/demo/pgloader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veska-demo-db"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Gera o banco de dados de demonstração do ERP (SQLite)."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Arquivo a gerar."),
                                 QStringLiteral("arquivo"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Fator de escala (1 = cerca de mil títulos em aberto)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados."),
                                  QStringLiteral("S"), QStringLiteral("8142"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  QStringLiteral("Data de referência dd/mm/aaaa (padrão: hoje)."),
                                  QStringLiteral("data"));
    const QCommandLineOption pg(
        QStringLiteral("pg"),
        QStringLiteral(
            "Carrega também num banco PostgreSQL (postgresql://usuário@servidor:porta/banco)."),
        QStringLiteral("endereço"));
    const QCommandLineOption schema(
        QStringLiteral("postgres-schema"),
        QStringLiteral("Escreve na saída o esquema PostgreSQL do ERP (tabelas, linhas de "
                       "referência, rotinas), na ordem em que é executado, e termina."));
    parser.addOptions({out, scale, seed, date, pg, schema});
    parser.process(app);

    const auto fail = [](const QString& message) {
        std::fprintf(stderr, "veska-demo-db: %s\n", qPrintable(message));
        return 2;
    };
    if (parser.isSet(schema)) {
        // Built whole before the first byte goes out, so a failure writes nothing.
        QByteArray script;
        try {
            for (const QString& f : erp::demo::postgresSchemaFiles())
                script += erp::demo::postgresSchemaText(f).toUtf8();
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        return std::fwrite(script.constData(), 1, script.size(), stdout) ==
                           std::size_t(script.size()) &&
                       std::fflush(stdout) == 0
                   ? 0
                   : fail(QStringLiteral("não foi possível escrever o esquema"));
    }
    if (!parser.isSet(out) && !parser.isSet(pg))
        return fail(QStringLiteral("informe --out ARQUIVO ou --pg ENDEREÇO"));
    if (parser.isSet(pg)) {
        const QUrl url(parser.value(pg));
        if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") &&
                               url.scheme() != QLatin1String("postgres")))
            return fail(QStringLiteral("--pg deve ser um endereço postgresql://"));
        if (!url.password().isEmpty())
            return fail(QStringLiteral("--pg não aceita senha no endereço; use PGPASSWORD"));
    }
    erp::demo::Options options;
    bool ok = false;
    options.scale = parser.value(scale).toInt(&ok);
    if (!ok || options.scale < 1 || options.scale > 10000)
        return fail(QStringLiteral("--scale deve ser um inteiro entre 1 e 10000"));
    options.seed = parser.value(seed).toUInt(&ok);
    if (!ok)
        return fail(QStringLiteral("--seed deve ser um inteiro sem sinal"));
    if (parser.isSet(date)) {
        options.referenceDate = QDate::fromString(parser.value(date), QStringLiteral("dd/MM/yyyy"));
        if (!options.referenceDate.isValid())
            return fail(QStringLiteral("--date deve estar no formato dd/mm/aaaa"));
    }
    options.rolePassword = qEnvironmentVariable("VESKA_ROLE_PASSWORD");

    QTemporaryDir scratch;
    const QString file =
        parser.isSet(out) ? parser.value(out) : scratch.filePath(QStringLiteral("demo.db"));
    QElapsedTimer timer;
    timer.start();
    try {
        erp::demo::generate(file, options);
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    std::printf("%s: escala %d, semente %u, referência %s, %.1f s, %.1f MB\n",
                qPrintable(parser.isSet(out) ? file : QStringLiteral("(SQLite temporário)")),
                options.scale, options.seed,
                qPrintable(options.referenceDate.toString(QStringLiteral("dd/MM/yyyy"))),
                timer.elapsed() / 1000.0, QFileInfo(file).size() / 1048576.0);
    if (parser.isSet(pg)) {
        timer.restart();
        try {
            const qint64 rows = erp::demo::loadIntoPostgres(file, parser.value(pg));
            // The address without a password (refused above), so it can be shown.
            std::printf("%s: %lld linhas, %.1f s\n", qPrintable(parser.value(pg)),
                        static_cast<long long>(rows), timer.elapsed() / 1000.0);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
    }
    return 0;
}
